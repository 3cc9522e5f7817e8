// Opening the data set for a job.
#include "cli/job_data_set.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "dataset/data_files.h"
#include "dataset/letter_case.h"
#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "text/format.h"

namespace {

// A data set's file that could not be opened.
JobEnd DataSetFileNotOpened(const std::string& directory, const TextFile& file) {
  const std::string folder = directory.empty() ? "the current folder" : directory;
  return OpeningFailure(file, file.path() + " is missing or unreadable (" +
                                  std::strerror(file.systemError()) +
                                  "); -d names the folder that holds zem56.asc and ZEM56.IDX, "
                                  "now " +
                                  folder);
}

// Bad input when file, open for reading, is not a regular file: a named pipe would keep the
// job waiting for a writer, a device give what is no data set.
JobEnd NotRegular(const TextFile& file) {
  switch (file.kind()) {
    case TextFile::Kind::kRegular:
      return {};
    case TextFile::Kind::kUnknown:
      return IoFailure(file.path(), file.systemError());
    case TextFile::Kind::kOther:
      break;
  }
  return BadInput(file.path() + " is not a regular file; the data set is read from files only");
}

// "1 country", "150 countries".
std::string Counted(long count, const char* one, const char* many) {
  return format::Grouped(count) + " " + (count == 1 ? one : many);
}

// Whether path's folder ("." for a bare name) is the folder directory names ("" for the current
// one), and the name path gives in it; false for a path that ends in a slash or has no folder.
bool InFolder(const std::string& path, const std::string& directory, std::string& name) {
  const std::size_t slash = path.rfind('/');
  name = slash == std::string::npos ? path : path.substr(slash + 1);
  const std::string folder = slash == std::string::npos ? "."
                             : slash == 0               ? "/"
                                                        : path.substr(0, slash);
  struct stat pathFolder {};
  struct stat dataSetFolder {};
  return !name.empty() && file_system::Stat(folder.c_str(), &pathFolder) == 0 &&
         file_system::Stat(directory.empty() ? "." : directory.c_str(), &dataSetFolder) == 0 &&
         file_system::SameFile(pathFolder, dataSetFolder);
}

}  // namespace

JobEnd TakeDirectory(const std::string& value, std::string& directory) {
  if (value.empty())
    return UsageError("-d is empty; name a folder, or leave -d out for the current one");
  directory = value;
  return {};
}

JobEnd OpenJobDataSet(const std::string& directory, JobDataSet& dataSet) {
  FileName name;  // what the subsetting screen shows; a job's messages name the paths
  TextFile indexFile;
  switch (OpenDataFiles(name, dataSet.dataFile, indexFile, dataSet.catalogue, directory)) {
    case MissingDataFile::kDataFile:
      return DataSetFileNotOpened(directory, dataSet.dataFile);
    case MissingDataFile::kIndexFile:
      return DataSetFileNotOpened(directory, indexFile);
    case MissingDataFile::kNone:
      break;
  }
  dataSet.indexPath = indexFile.path();
  if (JobEnd end = NotRegular(dataSet.dataFile); !end.done()) return end;
  if (JobEnd end = NotRegular(indexFile); !end.done()) return end;
  dataSet.dataFile.RequireWholeLines();
  try {
    LoadCatalogue(indexFile, dataSet.catalogue);
  } catch (const RunTimeError& error) {
    if (error.code == io::kBadNumber) {
      return BadInput(indexFile.path() + " is not an index file: its first four entries are " +
                      "not all whole numbers");
    }
    return IoFailure(indexFile.path(), indexFile.systemError());
  }
  return {};
}

JobEnd BrokenDataLine(const JobDataSet& dataSet) {
  const TextFile& dataFile = dataSet.dataFile;
  const LineFault& fault = dataFile.lineFault();
  if (fault.kind == LineFault::Kind::kLoneLineFeed) return BrokenLine(dataFile);
  // A line cut short is no line: the file holds the lines before it.
  return DataFileEndsEarly(dataSet, fault.line - 1);
}

JobEnd DataFileEndsEarly(const JobDataSet& dataSet, long whole) {
  const TextFile& dataFile = dataSet.dataFile;
  const IndexHeader& declared = dataSet.catalogue.declared;
  return BadInput(
      dataFile.path() +
      (whole == 0 ? " holds no whole line" : " ends after line " + format::Grouped(whole)) +
      "; the index declares " + Counted(declared.countryCount, "country", "countries") + " x " +
      Counted(declared.yearCount, "year", "years") + ", " +
      Counted(long{declared.countryCount} * declared.yearCount, "line", "lines"));
}

JobEnd CheckNotDataSetName(const std::string& target, const std::string& directory) {
  std::string name;
  if (target == "-" || !InFolder(target, directory, name)) return {};
  const char* what = EqualIgnoringCase(name, kDataFileName)    ? "data file"
                     : EqualIgnoringCase(name, kIndexFileName) ? "index file"
                                                               : nullptr;
  if (what == nullptr) return {};
  return BadInput("-o " + target + " would be taken for the data set's " + what +
                  "; write to another file");
}

std::vector<JobInput> DataSetFiles(const JobDataSet& dataSet) {
  return DataSetFiles(dataSet.dataFile.path(), dataSet.indexPath);
}

std::vector<JobInput> DataSetFiles(const std::string& dataPath, const std::string& indexPath) {
  std::vector<JobInput> files;
  if (!dataPath.empty()) files.push_back({dataPath, "the data set's data file"});
  if (!indexPath.empty()) files.push_back({indexPath, "the data set's index file"});
  return files;
}
