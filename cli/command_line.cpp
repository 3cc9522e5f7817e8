// The program's arguments: --help, --version, and the jobs.
#include "cli/command_line.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/job_data_set.h"
#include "cli/jobs.h"
#include "cli/suggestions.h"
#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"

const char* const kProgramUsage =
    "Usage: zem56 [-d DIR]\n"
    "       zem56 list countries|years|variables [-c SEL] [-y SEL] [-v SEL]\n"
    "                  [--count] [-d DIR]\n"
    "       zem56 subset -c SEL -y SEL -v SEL [--header] [-d DIR] [-o FILE]\n"
    "       zem56 subset -c SEL -y SEL -v SEL --format csv|tsv [--no-header]\n"
    "                    [--crlf] [--missing TEXT] [-d DIR] [-o FILE]\n"
    "       zem56 convert [--missing TEXT] [--quotes TEXT] [--separator TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "       zem56 convert --format csv|tsv [--no-header] [--crlf] [--missing TEXT]\n"
    "                     INPUT [-o FILE]\n"
    "       zem56 --help | --version\n"
    "\n"
    "Subsets the ZEM 5.6 data set by country, year and variable, and converts its\n"
    "files to other column separators, name quotes and missing-value markers, or\n"
    "to csv and tsv tables with a header row.\n"
    "\n"
    "Without a job it opens the full-screen program in the terminal (80x25 or\n"
    "larger): the cursor keys, Home, End, PgUp and PgDn move the highlight, Enter\n"
    "chooses (and ticks in the lists), Esc goes back, Ctrl-C stops the program.\n"
    "Standard input and output must be a terminal. The data set's files,\n"
    "ZEM56.IDX and zem56.asc, are read from the current folder, or from DIR with\n"
    "-d DIR, their names in any letter case; the file names typed at its prompts\n"
    "are relative to the current folder.\n"
    "\n"
    "With a job it runs without a screen and reads and writes files, standard\n"
    "input and standard output; zem56 JOB --help tells more.\n"
    "\n"
    "Exit status: 0 done; 1 standard input or output is not a terminal, or a job's\n"
    "reading or writing failed; 2 a wrong argument, or bad input to a job; 129 the\n"
    "terminal closed; 143 terminated (128 + N for another signal N that ends a\n"
    "process); 255 stopped with Ctrl-C (a job: 130, and 141 when the reader of its\n"
    "output went away); any other: the code of the run-time error that stopped the\n"
    "program.\n";

const std::vector<JobOption> kProgramOptions = {
    kDataSetFolderOption, kHelpOption, {"version", 0, OptionValue::kNone, "the program's version"}};

namespace {

constexpr const char* kVersion = "zem56 " ZEM56_VERSION "\n";

// The usage or the version on standard output; one that cannot be written ends with status 1
// and the system's reason.
int Print(const char* text) {
  errno = 0;
  if (std::fputs(text, stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  const int error = errno != 0 ? errno : EIO;
  std::fprintf(stderr, "zem56: standard output: %s\n", std::strerror(error));
  return 1;
}

// A wrong argument: one line that names it and points to the usage.
int ArgumentError(const std::string& what) {
  std::fprintf(stderr, "zem56: %s\n", OneLine(WithTryHelp(what, "zem56")).c_str());
  return 2;
}

// The option of the program without a value (--help, --version) that an argument names:
// --NAME, or -L for its short name. The full-screen program's -d is read before.
const JobOption* ProgramOption(const std::string& argument) {
  for (const JobOption& o : kProgramOptions) {
    if (o.value != OptionValue::kNone) continue;
    if (argument == std::string("--") + o.name ||
        (o.letter != 0 && argument == std::string("-") + o.letter)) {
      return &o;
    }
  }
  return nullptr;
}

// Standard output or standard error that the program was started without is held by
// /dev/null opened for reading: no file a job opens can then take its number and be written
// in its place, and writing the stream still fails as it did. Standard input needs no
// holding, as the one job that reads it opens it before any file.
void HoldClosedOutputStreams() {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    struct stat info {};
    if (file_system::FStat(fd, &info) == 0 || errno != EBADF) continue;
    const int held = file_system::Open("/dev/null", O_RDONLY, 0);
    if (held >= 0 && held != fd) {
      file_system::Duplicate(held, fd);
      file_system::Close(held);
    }
  }
}

// A job's stop check: a stop signal ends the job there, the stack unwinding so that every
// file is written out and closed and the temporary output file removed by its owner.
class JobStop : public stop_signals::StopCheck {
 public:
  void CheckStop() override {
    const int signal = stop_signals::PendingSignal();
    if (signal == 0) return;
    stop_signals::BeginStop();
    throw ProgramEnd{128 + signal, signal};
  }
};

int RunArguments(int argc, char** argv) {
  const std::string first = argv[1];
  for (const Job* job : kJobs) {
    if (first == job->name) return RunJob(*job, argc - 1, argv + 1);
  }
  if (const JobOption* option = ProgramOption(first)) {
    if (argc > 2)
      return ArgumentError("unexpected argument \"" + std::string(argv[2]) + "\" after " + first);
    return Print(std::string_view(option->name) == "version" ? kVersion : kProgramUsage);
  }
  std::vector<std::string_view> names;
  if (first.compare(0, 2, "--") == 0) {
    for (const JobOption& o : kProgramOptions) names.emplace_back(o.name);
    return ArgumentError("unknown option " + first +
                         CloseNames(std::string_view(first).substr(2), names, "--"));
  }
  if (!first.empty() && first[0] == '-') return ArgumentError("unknown option " + first);
  for (const Job* job : kJobs) names.emplace_back(job->name);
  return ArgumentError("unknown job \"" + first + "\"" + CloseNames(first, names, ""));
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  HoldClosedOutputStreams();
  try {
    stop_signals::Install(stop_signals::FrontEnd::kJob);
  } catch (const std::system_error& error) {
    std::fprintf(stderr, "zem56: %s\n", error.what());
    return 1;
  }
  JobStop stop;
  stop_signals::SetStopCheck(&stop);
  int status = 1;
  try {
    status = RunArguments(argc, argv);
  } catch (const ProgramEnd&) {
    // The signal that stopped the job ends it below.
  }
  stop_signals::SetStopCheck(nullptr);
  // A stop signal that came too late for a stop check ends the process all the same.
  if (const int signal = stop_signals::PendingSignal()) stop_signals::EndAs(signal);
  stop_signals::Remove();
  return status;
}

ProgramStart ReadScreenArguments(int argc, char** argv, std::string& folder) {
  folder.clear();
  if (argc < 2) return ProgramStart::kScreens;
  const std::string first = argv[1];
  // The folder written in the same argument (-dDIR, --dir=DIR), or in the next one.
  int next = 2;
  std::string value;
  if (first == "-d" || first == "--dir") {
    if (argc < 3) {
      ArgumentError(first + " needs a value, the folder that holds the data set");
      return ProgramStart::kRefused;
    }
    value = argv[next++];
  } else if (first.compare(0, 2, "-d") == 0) {
    value = first.substr(2);
  } else if (first.compare(0, 6, "--dir=") == 0) {
    value = first.substr(6);
  } else {
    return ProgramStart::kCommandLine;
  }
  if (JobEnd end = TakeDirectory(value, folder); !end.done()) {
    ArgumentError(end.message);
    return ProgramStart::kRefused;
  }
  struct stat info {};
  if (file_system::Stat(folder.c_str(), &info) != 0) {
    const int error = errno;
    ArgumentError("-d \"" + folder + "\" is not a folder (" + std::strerror(error) + ")");
    return ProgramStart::kRefused;
  }
  if (!S_ISDIR(info.st_mode)) {
    ArgumentError("-d \"" + folder + "\" is not a folder");
    return ProgramStart::kRefused;
  }
  if (next < argc) {
    ArgumentError("unexpected argument \"" + std::string(argv[next]) +
                  "\" after -d DIR; a job takes -d after its name (zem56 list countries -d DIR)");
    return ProgramStart::kRefused;
  }
  return ProgramStart::kScreens;
}
