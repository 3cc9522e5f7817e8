// The options that make a job write a table instead of the data line layout: --format csv or
// tsv, --no-header, --crlf, and --missing TEXT (each job declares them in its own option
// table; the conversion job's --missing is its marker, and the missing text of a table when
// --format is given).
#ifndef ZEM56_CLI_TABLE_OPTIONS_H_
#define ZEM56_CLI_TABLE_OPTIONS_H_

#include <string>
#include <string_view>

#include "cli/job_arguments.h"
#include "cli/job_end.h"
#include "cli/table_writer.h"

// --crlf, which both jobs' tables have.
inline constexpr JobOption kCrlfOption = {"crlf", 0, OptionValue::kNone,
                                          "a table with CR LF line ends (default: LF)"};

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

// Takes the option of that long name into choice when it is --format, --no-header or --crlf;
// gives back whether it was.
bool TakeTableOption(std::string_view option, const std::string& value, TableChoice& choice);

// The table the choice asks for. Usage errors: a --format that is neither csv nor tsv (in any
// letter case), a --missing text that a setting cannot hold, --no-header or --crlf without
// --format, --missing without it when missingNeedsFormat, and layoutOption (an option of the
// data line layout that was given, empty when none) with --format.
JobEnd ChooseTable(const TableChoice& choice, bool missingNeedsFormat,
                   const std::string& layoutOption, TableOptions& table);

#endif  // ZEM56_CLI_TABLE_OPTIONS_H_
