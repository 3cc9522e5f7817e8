// zem56 convert: a file in the data line layout with other separators, name quotes and
// missing-value marker, as "Convert the File" writes it.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/atomic_output.h"
#include "cli/conversion_pieces.h"
#include "cli/conversion_settings.h"
#include "cli/job_arguments.h"
#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "cli/piece_pipeline.h"
#include "cli/table_options.h"
#include "cli/table_output.h"
#include "convert/line_conversion.h"
#include "dataset/data_files.h"
#include "files/file_system.h"

namespace {

constexpr const char* kUsage =
    "Usage: zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "       zem56 convert --format csv|tsv [--no-header] [--crlf] [--missing TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "\n"
    "Writes INPUT, a file in the data file's line layout (the data file itself or\n"
    "a subset), with the settings the conversion screen offers: one output line\n"
    "for every input line, the fields joined by the separator, the country name\n"
    "between the quote symbols, and every missing value (a lone .) written as the\n"
    "marker. INPUT - reads standard input.\n";

constexpr const char* kNotes =
    "Any other TEXT of at most 7 characters is taken as typed, as the screens'\n"
    "\"Other\" takes it: --missing '' writes nothing for a missing value, --missing\n"
    "NA writes NA. A name with a backslash in front is that name as text:\n"
    "--separator '\\tab' writes the letters tab.\n"
    "\n"
    "A table (--format) has a row for each line of INPUT: the line number, the\n"
    "country name, the year and the values. Its header row names the columns:\n"
    "when the first line is the header line of a subset (zem56 subset --header),\n"
    "with the names that line holds; when INPUT is the data file of a data set,\n"
    "with Line, Country, Year and the variables' names from the index file beside\n"
    "it, or from the one in the folder -d names (INPUT - included), and each line\n"
    "must then hold a value for every variable. Any other INPUT has no header row:\n"
    "write the subset with zem56 subset --header to have one. A line without a\n"
    "line number, a name in double quotes and a year is refused. csv quotes a\n"
    "field that holds a comma, a double quote or a line end (RFC 4180); tsv quotes\n"
    "nothing and refuses a field that holds a tab or a line end.\n"
    "\n"
    "FILE is written to a temporary file beside it and takes its place only when\n"
    "every line is written; after a failure or an interruption FILE is as it was.\n"
    "FILE cannot be INPUT, one of the data set's files in the current folder or\n"
    "their names there in any letter case, or one of the files of the data set\n"
    "that names a table's columns.\n"
    "\n"
    "A line of INPUT ending in LF alone, or a last line cut short, is refused: the\n"
    "data set's lines end in CR LF.\n";

// Bad input when target may not be written: it is the input, or one of the data set's files
// in the current folder as the screens would find them, or a name there that the look-up would
// take for one of them while either is there; or a file of the data set that names the
// table's columns (columns, in the folder columnsFolder), or a name for one of them there.
JobEnd CheckConvertOutput(const std::string& target, const std::string& inputName,
                          const JobDataSet* columns, const std::string& columnsFolder) {
  std::vector<JobInput> files = {{inputName, "the input"}};
  const std::string data = FindIgnoringCase(kDataFileName);
  const std::string index = FindIgnoringCase(kIndexFileName);
  for (JobInput& file : DataSetFiles(data, index)) files.push_back(std::move(file));
  if (columns != nullptr) {
    for (JobInput& file : DataSetFiles(*columns)) files.push_back(std::move(file));
  }
  if (JobEnd end = CheckOutputTarget(target, files); !end.done()) return end;
  if (columns != nullptr) {
    if (JobEnd end = CheckNotDataSetName(target, columnsFolder); !end.done()) return end;
  }
  if (data.empty() && index.empty()) return {};
  return CheckNotDataSetName(target, "");
}

// The state of path into info, and there whether a file is there at all; a look-up that fails
// for another reason than nothing being there is an I/O failure.
JobEnd StateOf(const std::string& path, struct stat& info, bool& there) {
  there = file_system::Stat(path.c_str(), &info) == 0;
  if (!there && errno != ENOENT && errno != ENOTDIR) return IoFailure(path, errno);
  return {};
}

// Whether INPUT ("-": standard input) is the data file of dataSet, the same device and inode.
JobEnd IsDataFileOf(const std::string& inputName, const JobDataSet& dataSet, bool& is) {
  struct stat input {};
  struct stat data {};
  const int read = inputName == "-" ? file_system::FStat(STDIN_FILENO, &input)
                                    : file_system::Stat(inputName.c_str(), &input);
  if (read != 0) return IoFailure(inputName, errno);
  if (file_system::Stat(dataSet.dataFile.path().c_str(), &data) != 0) {
    return IoFailure(dataSet.dataFile.path(), errno);
  }
  is = file_system::SameFile(input, data);
  return {};
}

// The data set whose index names the columns of INPUT's table, and its folder: the one in the
// folder -d named, or else the one beside INPUT when INPUT is its data file. found tells
// whether there is one, isDataFile whether INPUT is its data file; a data set that -d names
// and cannot be opened, or whose index is broken, is bad input.
JobEnd FindColumnNames(const std::string& inputName, bool directoryGiven,
                       const std::string& directory, JobDataSet& dataSet, std::string& folder,
                       bool& found, bool& isDataFile) {
  found = false;
  isDataFile = false;
  folder = directory;
  if (!directoryGiven) {
    if (inputName == "-") return {};
    // A bare name is in the current folder, which the data set's paths then leave unsaid.
    folder = inputName.find('/') == std::string::npos ? "" : FolderOf(inputName);
    struct stat input {};
    if (file_system::Stat(inputName.c_str(), &input) != 0) return IoFailure(inputName, errno);
    bool indexThere = false;
    for (const std::string& path : SpellingsIgnoringCase(kDataFileName, folder)) {
      bool there = false;
      struct stat data {};
      if (JobEnd end = StateOf(path, data, there); !end.done()) return end;
      isDataFile = isDataFile || (there && file_system::SameFile(data, input));
    }
    for (const std::string& path : SpellingsIgnoringCase(kIndexFileName, folder)) {
      bool there = false;
      struct stat index {};
      if (JobEnd end = StateOf(path, index, there); !end.done()) return end;
      indexThere = indexThere || there;
    }
    // An index beside the data file that cannot be read is reported by the opening below,
    // rather than taken for no index: the header row would be left out unsaid.
    if (!isDataFile || !indexThere) return {};
  }
  if (JobEnd end = OpenJobDataSet(folder, dataSet); !end.done()) return end;
  found = true;
  // Found beside INPUT, the data set's data file is INPUT; the one -d names may be it too.
  return directoryGiven ? IsDataFileOf(inputName, dataSet, isDataFile) : JobEnd{};
}

JobEnd ConvertJob(const JobArguments& parsed) {
  JobEnd end;
  ConversionOptions options = DefaultConversionOptions();
  std::string target = "-";
  TableChoice tableChoice;
  std::string layoutOption;  // --quotes or --separator, which a table has no use for
  std::string directory;
  bool directoryGiven = false;
  for (const auto& [option, value] : parsed.options) {
    if (option == "output") {
      target = value;
      continue;
    }
    if (option == "dir") {
      if (end = TakeDirectory(value, directory); !end.done()) return end;
      directoryGiven = true;
      continue;
    }
    if (TakeTableOption(option, value, tableChoice)) continue;
    if (option == "missing") tableChoice.TakeMissing(value);
    if (option != "missing") layoutOption = "--" + std::string(option);
    const SettingIndex which = option == "missing"  ? kMissingMarker
                               : option == "quotes" ? kNameQuotes
                                                    : kSeparator;
    if (end = ApplySetting(which, value, options); !end.done()) return end;
  }
  TableOptions table;
  if (end = ChooseTable(tableChoice, false, layoutOption, table); !end.done()) return end;
  if (directoryGiven && !tableChoice.formatGiven) {
    return UsageError("-d needs --format csv or --format tsv: it names the data set whose " +
                      std::string("index gives a table its header row"));
  }
  if (parsed.operands.size() != 1) {
    return UsageError(parsed.operands.empty()
                          ? "which file? name the file to convert, or - for standard input"
                          : "one input file at a time; more than one was named");
  }
  const std::string& inputName = parsed.operands[0];
  if (inputName.empty()) {
    return UsageError(
        "INPUT is empty; name a file in the data line layout, or - for standard input");
  }

  TextFile input;
  const int opened = inputName == "-" ? input.TryOpenStandard(TextFile::Mode::kReading)
                                      : (input.AssignSystemPath(inputName), input.TryOpenRead());
  if (opened != io::kOk) {
    return OpeningFailure(input, input.path() + " cannot be read (" +
                                     std::strerror(input.systemError()) +
                                     "); name a file in the data line layout, or - for standard "
                                     "input");
  }
  JobDataSet columns;
  bool columnsFound = false;
  bool inputIsDataFile = false;
  std::string columnsFolder;
  // A folder -d names is opened also for a table without its header row, so that a wrong one
  // does not pass unnoticed.
  if (tableChoice.formatGiven && (directoryGiven || !tableChoice.noHeader)) {
    end = FindColumnNames(inputName, directoryGiven, directory, columns, columnsFolder,
                          columnsFound, inputIsDataFile);
    if (!end.done()) return end;
  }
  const JobDataSet* named = columnsFound ? &columns : nullptr;
  if (end = CheckConvertOutput(target, inputName, named, columnsFolder); !end.done()) return end;
  // INPUT may be any file in the data line layout, the data file or a subset: whatever it is,
  // a line that a checkout or an editor left ending in LF alone, or that the file's end cuts
  // short, would be converted into a wrong line.
  input.RequireWholeLines();

  const PieceSettings pieces = PiecesFor(inputName);
  if (tableChoice.formatGiven) {
    const TableWriter writer(table);
    const JobDataSet* dataFileOf = inputIsDataFile ? named : nullptr;
    return WriteCheckedOutput(target, input, [&](TextFile& output) {
      long lines = 0;
      const JobEnd written = WriteFileAsTable(input, writer, named, output, pieces, lines);
      // The data file of a data set holds a line for each country and year its index declares:
      // one that ends early would make a table short of rows, with nothing said.
      if (!written.done() || dataFileOf == nullptr) return written;
      const IndexHeader& declared = dataFileOf->catalogue.declared;
      if (lines < long{declared.countryCount} * declared.yearCount) {
        return DataFileEndsEarly(*dataFileOf, lines);
      }
      return written;
    });
  }
  return WriteOutput(target, input,
                     [&](TextFile& output) { ConvertLines(input, output, options, pieces); });
}

}  // namespace

const Job kConvertJob = {"convert",
                         kUsage,
                         {{"missing", 0, OptionValue::kText,
                           "the missing-value marker (default: a double quote,\n"
                           "three blanks, a full stop and a double quote)"},
                          {"quotes", 0, OptionValue::kText,
                           "the symbols round the country name (default \"), or\n"
                           "none"},
                          {"separator", 0, OptionValue::kText,
                           "the column separator (default two blanks): tab,\n"
                           "spaces (two blanks), spaces=N (N blanks, 1 to 7), or\n"
                           "a text such as ,"},
                          {"format", 0, OptionValue::kFormat,
                           "a table instead, csv or tsv, in UTF-8; --missing TEXT\n"
                           "is then what it holds for a missing value (default:\n"
                           "nothing)"},
                          {"no-header", 0, OptionValue::kNone, "a table without the header row"},
                          kCrlfOption,
                          {"dir", 'd', OptionValue::kFolder,
                           "the folder of the data set whose index file names a\n"
                           "table's columns (default: INPUT's own folder, when\n"
                           "INPUT is the data file there)"},
                          kOutputOption},
                         kNotes,
                         ConvertJob};
