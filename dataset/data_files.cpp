// Opening the data set's files, with the lookup that ignores letter case.
#include "dataset/data_files.h"

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "console/file_names.h"
#include "ui/prompts.h"

namespace {

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}

// The names in the current directory that match name ignoring case, other than name itself,
// in byte order so that the choice among several does not depend on the directory's order.
std::vector<std::string> OtherSpellings(std::string_view name) {
  std::vector<std::string> found;
  std::error_code error;
  std::filesystem::directory_iterator it(".", error);
  for (; !error && it != std::filesystem::directory_iterator(); it.increment(error)) {
    // Compared as the program's characters: a name the code page cannot show is none of them.
    std::optional<std::string> entry = file_names::FromSystem(it->path().filename().string());
    if (entry && *entry != name && EqualIgnoringCase(*entry, name)) found.push_back(*entry);
  }
  std::sort(found.begin(), found.end());
  return found;
}

void ShowMissingFile(Console& console, std::string_view message) {
  console.ClearScreen();
  console.GotoXY(1, 3);
  console.Write("File Error.");
  console.WriteLn();
  console.WriteLn();
  console.Write(message);
  console.WriteLn();
  WaitForKey(console);
}

}  // namespace

int OpenIgnoringCase(TextFile& file, std::string_view name) {
  file.Assign(name);
  const int result = file.TryOpenRead();
  if (result == io::kOk) return result;
  for (const std::string& other : OtherSpellings(name)) {
    file.Assign(other);
    if (file.TryOpenRead() == io::kOk) return io::kOk;
  }
  file.Assign(name);
  return result;
}

void OpenDataFiles(Console& console, ShortString<30>& name, TextFile& dataFile, TextFile& indexFile,
                   Catalogue& catalogue) {
  name = kDataFileName;
  catalogue.dataFileOpen = false;
  if (OpenIgnoringCase(dataFile, kDataFileName) != io::kOk) {
    ShowMissingFile(console, "ZEM56.ASC missing or unreadable.");
    name.Clear();
    return;
  }
  if (OpenIgnoringCase(indexFile, kIndexFileName) != io::kOk) {
    ShowMissingFile(console, "ZEM56.IDX missing or unreadable.");
    name.Clear();
    dataFile.Close();
    return;
  }
  catalogue.dataFileOpen = true;
}
