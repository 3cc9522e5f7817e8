// The data set a job works on: its two files found in a folder as the subsetting screen finds
// them in the current one (in any letter case), the catalogue loaded from the index file and
// the data file left open at its start.
#ifndef ZEM56_CLI_JOB_DATA_SET_H_
#define ZEM56_CLI_JOB_DATA_SET_H_

#include <string>
#include <vector>

#include "cli/atomic_output.h"
#include "cli/job_arguments.h"
#include "cli/job_end.h"
#include "dataset/catalogue.h"
#include "text/text_file.h"

struct JobDataSet {
  TextFile dataFile;
  std::string indexPath;  // the index file's path as it was opened
  Catalogue catalogue;
};

// -d / --dir: the folder of the data set a job reads.
inline constexpr JobOption kDataSetFolderOption = {
    "dir", 'd', OptionValue::kFolder,
    "the folder that holds zem56.asc and ZEM56.IDX (default:\n"
    "the current folder; their names in any letter case)"};

// Takes the value of -d as the data set's folder: an empty one names no folder and is bad input.
JobEnd TakeDirectory(const std::string& value, std::string& directory);

// Opens the data set in directory (empty: the current folder). A missing or unreadable file,
// or an index file that does not hold its counts, is bad input; a read that fails on the way
// is an I/O failure. A stop signal throws ProgramEnd (stop_signals.h).
JobEnd OpenJobDataSet(const std::string& directory, JobDataSet& dataSet);

// The two files of an open data set, which no job may write.
std::vector<JobInput> DataSetFiles(const JobDataSet& dataSet);
// The same for the data set's files at these paths, one that is empty (not found) left out.
std::vector<JobInput> DataSetFiles(const std::string& dataPath, const std::string& indexPath);

#endif  // ZEM56_CLI_JOB_DATA_SET_H_
