// The options that make a job write a table instead of the data line layout: --format csv or
// tsv, --no-header, --crlf, and --missing TEXT (the subset job's; the conversion job has
// --missing of its own, which gives the missing text of a table when --format is given).
#ifndef ZEM56_CLI_TABLE_OPTIONS_H_
#define ZEM56_CLI_TABLE_OPTIONS_H_

#include <string>
#include <vector>

#include "cli/job_arguments.h"
#include "cli/job_end.h"
#include "cli/table_writer.h"

// getopt_long values of the table options, clear of every job's own.
enum : int { kFormatOption = 300, kNoHeaderOption, kCrlfOption, kTableMissingOption };

// What the table options of a command line asked for.
struct TableChoice {
  bool formatGiven = false;  // without --format a job writes the data line layout
  std::string format;        // as given
  bool noHeader = false;
  bool crlf = false;
  bool missingGiven = false;
  std::string missing;

  // --missing, of either job.
  void TakeMissing(const std::string& text) {
    missingGiven = true;
    missing = text;
  }
};

// Adds --format, --no-header and --crlf to a job's options, and --missing when withMissing.
void AddTableOptions(std::vector<JobOption>& options, bool withMissing);

// Takes option into choice when it is one of the table options; gives back whether it was.
bool TakeTableOption(int option, const std::string& value, TableChoice& choice);

// The table the choice asks for. Bad input: a --format that is neither csv nor tsv (in any
// letter case), a --missing text that a setting cannot hold, --no-header or --crlf without
// --format, --missing without it when missingNeedsFormat, and layoutOption (an option of the
// data line layout that was given, empty when none) with --format. The messages on the
// options point to the --help of job.
JobEnd ChooseTable(const TableChoice& choice, const std::string& job, bool missingNeedsFormat,
                   const std::string& layoutOption, TableOptions& table);

#endif  // ZEM56_CLI_TABLE_OPTIONS_H_
