// Opening the data set's files, with the lookup that ignores letter case.
#include "dataset/data_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "dataset/letter_case.h"
#include "files/file_system.h"
#include "text/file_names.h"

namespace {

// The names, as the operating system knows them, of the entries of directory that match
// name ignoring case, other than name itself, in byte order so that the choice among several
// does not depend on the directory's order.
std::vector<std::string> OtherSpellings(std::string_view name, const std::string& directory) {
  std::vector<std::string> found;
  std::vector<std::string> entries;
  // A folder that cannot be read to its end offers the names read before the failure.
  file_system::ListFolder(directory.empty() ? "." : directory.c_str(), entries);
  for (std::string& entry : entries) {
    // Compared as the program's characters: a name the code page cannot show is none of them.
    const std::optional<std::string> shown = file_names::FromSystem(entry);
    if (shown && *shown != name && EqualIgnoringCase(*shown, name)) {
      found.push_back(std::move(entry));
    }
  }
  std::sort(found.begin(), found.end());
  return found;
}

std::string InDirectory(const std::string& directory, const std::string& entry) {
  return directory.empty() ? entry : directory + "/" + entry;
}

// Whether a TextFile would open path for reading: a file, not a folder, that can be read.
bool Readable(const std::string& path) {
  struct stat info {};
  return file_system::Stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) &&
         file_system::Access(path.c_str(), R_OK) == 0;
}

}  // namespace

int OpenIgnoringCase(TextFile& file, std::string_view name, const std::string& directory) {
  const std::string asWritten = InDirectory(directory, file_names::ToSystem(name));
  file.AssignSystemPath(asWritten);
  const int result = file.TryOpenRead();
  if (result == io::kOk) return result;
  for (const std::string& other : OtherSpellings(name, directory)) {
    file.AssignSystemPath(InDirectory(directory, other));
    if (file.TryOpenRead() == io::kOk) return io::kOk;
  }
  file.AssignSystemPath(asWritten);
  return result;
}

std::vector<std::string> SpellingsIgnoringCase(std::string_view name,
                                               const std::string& directory) {
  std::vector<std::string> paths = {InDirectory(directory, file_names::ToSystem(name))};
  for (const std::string& other : OtherSpellings(name, directory)) {
    paths.push_back(InDirectory(directory, other));
  }
  return paths;
}

std::string FindIgnoringCase(std::string_view name, const std::string& directory) {
  const std::string asWritten = InDirectory(directory, file_names::ToSystem(name));
  if (Readable(asWritten)) return asWritten;
  for (const std::string& other : OtherSpellings(name, directory)) {
    if (Readable(InDirectory(directory, other))) return InDirectory(directory, other);
  }
  return "";
}

MissingDataFile OpenDataFiles(FileName& name, TextFile& dataFile, TextFile& indexFile,
                              Catalogue& catalogue, const std::string& directory) {
  name = kDataFileName;
  catalogue.dataFileOpen = false;
  if (OpenIgnoringCase(dataFile, kDataFileName, directory) != io::kOk) {
    name.Clear();
    return MissingDataFile::kDataFile;
  }
  if (OpenIgnoringCase(indexFile, kIndexFileName, directory) != io::kOk) {
    name.Clear();
    dataFile.Close();
    return MissingDataFile::kIndexFile;
  }
  catalogue.dataFileOpen = true;
  return MissingDataFile::kNone;
}
