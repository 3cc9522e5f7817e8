// JobArguments: a job's command line taken apart by getopt_long into its options, in the
// order given, and its operands, with every job's -h / --help.
#ifndef ZEM56_CLI_JOB_ARGUMENTS_H_
#define ZEM56_CLI_JOB_ARGUMENTS_H_

#include <getopt.h>

#include <string>
#include <utility>
#include <vector>

#include "cli/job_end.h"

struct JobArguments {
  std::vector<std::pair<int, std::string>> options;  // getopt_long's value, the argument
  std::vector<std::string> operands;
  bool help = false;
};

// One option a job takes: its long name, its getopt_long value (the short letter where it has
// one) and whether it takes an argument.
struct JobOption {
  const char* name;
  int value;
  bool takesArgument;
};

// Parses argv[1..argc-1] of the job named argv[0]. Options and operands may stand in any
// order, whatever POSIXLY_CORRECT says, and "--" ends the options. An unknown option, one
// without its argument and a value given to one that takes none are bad input whose message
// ends in "Try 'zem56 JOB --help'.".
JobEnd ParseJobArguments(int argc, char** argv, const std::vector<JobOption>& options,
                         JobArguments& parsed);

// ". Try 'zem56 JOB --help'.", the end of a message on a job's command line.
std::string TryHelp(const std::string& job);

#endif  // ZEM56_CLI_JOB_ARGUMENTS_H_
