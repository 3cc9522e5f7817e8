// The extraction run.
#include "subset/extraction.h"

#include <sys/stat.h>

#include "dataset/data_files.h"
#include "dataset/field_scanner.h"
#include "files/file_system.h"
#include "subset/subset_line.h"
#include "text/format.h"
#include "ui/file_prompts.h"
#include "ui/prompts.h"

namespace {

// Whether the file path names is in the current folder, however its folder is written.
bool InCurrentFolder(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return true;
  const std::string folder = slash == 0 ? "/" : path.substr(0, slash);
  struct stat there {};
  struct stat here {};
  return file_system::Stat(folder.c_str(), &there) == 0 && file_system::Stat(".", &here) == 0 &&
         file_system::SameFile(there, here);
}

constexpr int kProgressEvery = 10;

}  // namespace

std::int16_t LastCountry(const Catalogue& catalogue) {
  for (int k = catalogue.countryCount; k >= 1; --k) {
    if (catalogue.countries[k].selected) return static_cast<std::int16_t>(k);
  }
  return 0;
}

std::int16_t LastVariable(const Catalogue& catalogue) {
  for (int k = catalogue.variableCount; k >= 1; --k) {
    if (catalogue.variables[k].selected) return static_cast<std::int16_t>(k);
  }
  return 0;
}

std::string ProgressPercent(int j, int lastCountry) {
  return format::Real(static_cast<double>(j) * 100.0 / static_cast<double>(lastCountry), 2, 0);
}

void ShowProgress(Console& console, int j, int lastCountry) {
  console.GotoXY(19, 3);
  console.ClearToEndOfLine();
  console.Write(ProgressPercent(j, lastCountry));
  console.Write(" Percent Complete...");
  // On the terminal now, before the country's lines are read: a deferred update could wait
  // for as long as writing the output blocks.
  console.Flush();
}

void CopySubset(Console& console, TextFile& dataFile, const Catalogue& catalogue,
                std::int16_t lastCountry, std::int16_t lastVariable, TextFile& output) {
  CopySubset(dataFile, catalogue, lastCountry, lastVariable, output,
             [&console, lastCountry](int j) { ShowProgress(console, j, lastCountry); });
}

bool ForEachTickedLine(TextFile& dataFile, const Catalogue& catalogue, std::int16_t lastCountry,
                       const ExtractionProgress& progress, const TickedLineVisitor& visit) {
  // The index may promise more years than the table holds; their lines still fill each
  // country's block and are stepped over.
  const long blockLines = catalogue.linesPerCountry;
  const int yearCount = catalogue.yearCount;
  char line[kLineWidth];
  for (int j = 1; j <= lastCountry; ++j) {
    if (j % kProgressEvery == 0 && progress) progress(j);
    if (!catalogue.countries[j].selected) {
      dataFile.SkipLines(blockLines);
      continue;
    }
    for (int i = 1; i <= yearCount; ++i) {
      if (!catalogue.yearSelected[i]) {
        dataFile.SkipLine();
        continue;
      }
      if (!visit(dataFile.ReadLineView(line, sizeof line), (j - 1) * blockLines + i)) return false;
    }
    dataFile.SkipLines(blockLines - yearCount);
  }
  return true;
}

bool IsTickedLine(const Catalogue& catalogue, long lineNumber) {
  const long blockLines = catalogue.linesPerCountry;
  if (blockLines <= 0 || lineNumber < 1) return false;
  const long j = (lineNumber - 1) / blockLines + 1;  // the country's block it stands in
  const long i = (lineNumber - 1) % blockLines + 1;  // and its line there
  return j <= catalogue.countryCount && catalogue.countries[static_cast<int>(j)].selected &&
         i <= catalogue.yearCount && catalogue.yearSelected[static_cast<int>(i)];
}

long LastLineRead(const Catalogue& catalogue, std::int16_t lastCountry) {
  return long{lastCountry} * catalogue.linesPerCountry;
}

void CopySubset(TextFile& dataFile, const Catalogue& catalogue, std::int16_t lastCountry,
                std::int16_t lastVariable, TextFile& output, const ExtractionProgress& progress) {
  ForEachTickedLine(dataFile, catalogue, lastCountry, progress, [&](std::string_view line, long) {
    WriteSubsetLine(line, catalogue, lastVariable, output);
    return true;
  });
}

std::optional<ExtractionWritten> RunExtraction(Console& console, TextFile& dataFile,
                                               const Catalogue& catalogue) {
  // The name the output may not have is the data file's where a name typed at the prompt
  // would find it: in the current folder. Read from another folder (-d), the data file is
  // told only as the same file, and the current folder's own zem56.asc may be written.
  const FileName dataFileName =
      InCurrentFolder(dataFile.systemPath()) ? FileName(kDataFileName) : FileName();
  const PromptTitle title = "Subset ZEM5.6 Data";
  FileName outputName;
  TextFile output;
  AskOutputFile(console, outputName, output, dataFileName, dataFile, title);
  // Also after a failed creation, where the prompt closed the data file: this opens it again.
  dataFile.OpenRead();
  if (outputName.empty()) return std::nullopt;

  const std::int16_t lastCountry = LastCountry(catalogue);
  const std::int16_t lastVariable = LastVariable(catalogue);

  console.ClearScreen();
  console.GotoXY(1, 3);
  console.Write("List variable names on first line of file? (y/n)");
  console.WriteLn();
  const bool header = AskYesNo(console);
  if (header) WriteHeaderLine(catalogue, lastVariable, output);

  console.ClearScreen();
  console.GotoXY(1, 3);
  console.Write("Subsetting data...");
  CopySubset(console, dataFile, catalogue, lastCountry, lastVariable, output);
  output.Close();
  return ExtractionWritten{output.systemPath(), header};
}
