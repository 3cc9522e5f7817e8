// The file name prompts.
#include "ui/file_prompts.h"

#include <sys/stat.h>

#include "files/file_system.h"
#include "text/file_names.h"
#include "ui/prompts.h"

namespace {

// Clears the screen and asks for a name on row 8 under the title on row 3.
void AskForName(Console& console, const PromptTitle& title, const char* question, FileName& name) {
  console.ClearScreen();
  console.GotoXY(1, 3);
  console.Write(title);
  console.WriteLn();
  console.GotoXY(1, 8);
  console.Write(question);
  console.ClearToEndOfLine();
  console.ReadLine(name);
}

bool TryAgain(Console& console) {
  console.GotoXY(1, 10);
  console.Write("File error.");
  console.WriteLn();
  console.Write("Try again? (y/n)");
  return AskYesNo(console);
}

// Whether two names, as the operating system knows them, lead to one file (the same name
// another way, or a link to it). Creating the output would empty the file that is being read.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat first {};
  struct stat second {};
  return file_system::Stat(a.c_str(), &first) == 0 && file_system::Stat(b.c_str(), &second) == 0 &&
         file_system::SameFile(first, second);
}

// The existence test: a file that opens for reading exists. So does one that is there but
// cannot be read (a write-only file, say): creating it would destroy what it holds, so the
// user is asked first. A folder does not count; creating it fails in any case.
bool Exists(TextFile& file) {
  if (file.TryOpenRead() == io::kOk) {
    file.Close();
    return true;
  }
  struct stat info {};
  return file_system::Stat(file.systemPath().c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace

void AskInputFile(Console& console, FileName& name, TextFile& file, const PromptTitle& title) {
  const PromptTitle screenTitle = title;
  for (;;) {
    AskForName(console, screenTitle, "Please enter the input file's name: ", name);
    if (name.empty()) return;
    file.Assign(name);
    if (file.TryOpenRead() == io::kOk) return;
    if (!TryAgain(console)) {
      name.Clear();
      return;
    }
  }
}

void AskOutputFile(Console& console, FileName& outputName, TextFile& outputFile,
                   const FileName& inputName, TextFile& inputFile, const PromptTitle& title) {
  const FileName input = inputName;
  const PromptTitle screenTitle = title;
  const std::string inputPath =
      inputFile.path().empty() ? file_names::ToSystem(input.view()) : inputFile.systemPath();
  for (;;) {
    AskForName(console, screenTitle, "Please enter the output file's name: ", outputName);
    if (outputName.empty()) return;
    if (outputName == input || SameFile(file_names::ToSystem(outputName.view()), inputPath)) {
      console.GotoXY(1, 10);
      console.Write("The file cannot be the same as the input file.");
      console.WriteLn();
      console.GotoXY(1, 20);
      WaitForKey(console);
      continue;
    }
    outputFile.Assign(outputName);
    if (Exists(outputFile)) {
      console.GotoXY(1, 10);
      console.Write("File exists.");
      console.WriteLn();
      console.Write("Overwrite it? (y/n)");
      if (!AskYesNo(console)) {
        outputName.Clear();
        return;
      }
    }
    if (outputFile.TryCreate() == io::kOk) return;
    if (!TryAgain(console)) {
      console.WriteLn();
      if (inputFile.IsOpen()) inputFile.Close();
      outputName.Clear();
      return;
    }
  }
}
