// The program's command line: with arguments the program runs a job, or answers --help or
// --version, without ever starting the full-screen console.
#ifndef ZEM56_CLI_COMMAND_LINE_H_
#define ZEM56_CLI_COMMAND_LINE_H_

#include <string>
#include <vector>

#include "cli/job_arguments.h"

// The program's --help: its usage, with every job's forms.
extern const char* const kProgramUsage;

// The options of the program without a job: -d / --dir (for the full-screen program),
// -h / --help and --version.
extern const std::vector<JobOption> kProgramOptions;

// Runs what argv[1..argc-1] (at least one argument) asks for and gives back the exit status:
// --help alone prints the usage and gives 0, --version alone "zem56 " and the version (1 when
// standard output cannot take them); a job gives its own status; anything else writes one line
// on standard error that names the wrong argument and ends "Try 'zem56 --help'.", and gives 2. A
// stop signal (stop_signals.h) ends the process as that signal, after the job wrote out every
// line it took and removed its temporary file.
int RunCommandLine(int argc, char** argv);

// What the program's arguments ask for.
enum class ProgramStart { kScreens, kCommandLine, kRefused };

// Reads the arguments of the full-screen program: none at all, or -d DIR alone (also written
// -dDIR, --dir DIR or --dir=DIR), which makes folder DIR, the folder in which the screens look
// up the data set's files; folder is left empty without -d. Any other first argument (a job,
// --help, --version, anything wrong) is RunCommandLine's: kCommandLine. A -d without its
// folder, with an empty one or one that is not a folder, or followed by more arguments, writes
// one line on standard error that says so and ends "Try 'zem56 --help'.": kRefused, whose
// exit status is 2.
ProgramStart ReadScreenArguments(int argc, char** argv, std::string& folder);

#endif  // ZEM56_CLI_COMMAND_LINE_H_
