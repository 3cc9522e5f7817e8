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
// one that is not a regular file (a named pipe, a device: refused before anything is read from
// it, so nothing waits), or an index file that does not hold its counts, is bad input; a read
// that fails on the way is an I/O failure. The data file is left to be read with whole lines
// required (TextFile::RequireWholeLines), so that a line a job needs and the data file does not
// hold whole fails its read: BrokenDataLine says which. A stop signal throws ProgramEnd
// (stop_signals.h).
JobEnd OpenJobDataSet(const std::string& directory, JobDataSet& dataSet);

// The bad input of a line that the data file's reading refused: one that holds a lone line
// feed, as BrokenLine says it, or one the data file ends before, measured against the index
// ("zem56.asc ends after line 2,127; the index declares 150 countries x 45 years, 6,750 lines").
JobEnd BrokenDataLine(const JobDataSet& dataSet);
// The data file holds only `whole` whole lines where the index declares more: bad input that
// says so, with the counts the index declares.
JobEnd DataFileEndsEarly(const JobDataSet& dataSet, long whole);

// Bad input when target ("-": standard output, which this leaves alone) names, in any letter
// case, one of the data set's two files in directory (empty: the current folder), whether such
// a file is there or not: the look-up that finds them in any letter case could take what a
// job writes there for the data set's own. The folder is compared as a file (device and
// inode), so that another path to it, or a link to it, counts too. A file that is one of
// them under another name (a hard or symbolic link) is CheckOutputTarget's to refuse.
JobEnd CheckNotDataSetName(const std::string& target, const std::string& directory);

// The two files of an open data set, which no job may write.
std::vector<JobInput> DataSetFiles(const JobDataSet& dataSet);
// The same for the data set's files at these paths, one that is empty (not found) left out.
std::vector<JobInput> DataSetFiles(const std::string& dataPath, const std::string& indexPath);

#endif  // ZEM56_CLI_JOB_DATA_SET_H_
