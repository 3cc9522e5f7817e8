// A job's options, declared once in its table, and its command line taken apart by getopt_long
// into the options, in the order given, and its operands. The same table makes the option
// lines of the job's --help, which the shell completion reads; every job has -h / --help.
#ifndef ZEM56_CLI_JOB_ARGUMENTS_H_
#define ZEM56_CLI_JOB_ARGUMENTS_H_

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/job_end.h"

// The value an option takes, as its help line names it.
enum class OptionValue { kNone, kSelection, kFolder, kFile, kText, kFormat };

// One option a job takes.
struct JobOption {
  const char* name;   // the long name, without its dashes
  char letter;        // the short name, or 0 for none
  OptionValue value;  // kNone for an option that takes no value
  const char* help;   // what it does; a '\n' goes on below, under the start of the text
};

// Every job's -h / --help.
inline constexpr JobOption kHelpOption = {"help", 'h', OptionValue::kNone, "this text"};
// -o of the jobs that write a file.
inline constexpr JobOption kOutputOption = {"output", 'o', OptionValue::kFile,
                                            "the file to write (default, or -: standard output)"};

// The word for value in a help line: SEL, DIR, FILE, TEXT or FORMAT; empty for kNone.
std::string_view ValueWord(OptionValue value);

// The option lines of a help text: each option of options, then -h / --help, its names
// ("  -c, --countries SEL", "      --header") and its help at one column, two blanks after
// the longest names.
std::string OptionLines(const std::vector<JobOption>& options);

struct JobArguments {
  // Each option given, by its long name, and its value (empty for one that takes none).
  std::vector<std::pair<std::string_view, std::string>> options;
  std::vector<std::string> operands;
  bool help = false;
};

// Parses argv[1..argc-1] of a job by its options. Options and operands may stand in any order,
// whatever POSIXLY_CORRECT says, and "--" ends the options. An unknown option, one without its
// value and a value given to one that takes none are usage errors.
JobEnd ParseJobArguments(int argc, char** argv, const std::vector<JobOption>& options,
                         JobArguments& parsed);

#endif  // ZEM56_CLI_JOB_ARGUMENTS_H_
