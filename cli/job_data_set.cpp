// Opening the data set for a job.
#include "cli/job_data_set.h"

#include <cerrno>
#include <cstring>

#include "dataset/data_files.h"
#include "stop/run_time_error.h"

namespace {

// Bad input when the file is not there or may not be read; any other failure to open it (no
// descriptor left, a failing disk) is a failed read.
JobEnd Missing(const std::string& directory, const TextFile& file) {
  const int error = file.systemError();
  if (error != ENOENT && error != ENOTDIR && error != EACCES && error != EISDIR && error != 0) {
    return IoFailure(file.path(), error);
  }
  const std::string folder = directory.empty() ? "the current folder" : directory;
  return BadInput(file.path() + " is missing or unreadable (" + std::strerror(file.systemError()) +
                  "); -d names the folder that holds zem56.asc and ZEM56.IDX, now " + folder);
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
      return Missing(directory, dataSet.dataFile);
    case MissingDataFile::kIndexFile:
      return Missing(directory, indexFile);
    case MissingDataFile::kNone:
      break;
  }
  dataSet.indexPath = indexFile.path();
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

std::vector<JobInput> DataSetFiles(const JobDataSet& dataSet) {
  return DataSetFiles(dataSet.dataFile.path(), dataSet.indexPath);
}

std::vector<JobInput> DataSetFiles(const std::string& dataPath, const std::string& indexPath) {
  std::vector<JobInput> files;
  if (!dataPath.empty()) files.push_back({dataPath, "the data set's data file"});
  if (!indexPath.empty()) files.push_back({indexPath, "the data set's index file"});
  return files;
}
