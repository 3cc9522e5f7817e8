// The program's arguments: --help, --version, and the jobs.
#include "cli/command_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "cli/jobs.h"

namespace {

constexpr const char* kUsage =
    "Usage: zem56\n"
    "       zem56 list countries|years|variables [-d DIR]\n"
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
    "Without arguments it opens the full-screen program in the terminal (80x25 or\n"
    "larger): the cursor keys, Home, End, PgUp and PgDn move the highlight, Enter\n"
    "chooses (and ticks in the lists), Esc goes back, Ctrl-C stops the program.\n"
    "Standard input and output must be a terminal. The data set's files,\n"
    "ZEM56.IDX and zem56.asc, are read from the current folder, their names in any\n"
    "letter case; the files it writes go where they are named.\n"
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

constexpr const char* kVersion = "zem56 " ZEM56_VERSION "\n";

int Print(std::FILE* stream, const char* text, int status) {
  return std::fputs(text, stream) < 0 || std::fflush(stream) != 0 ? 1 : status;
}

// Standard output or standard error that the program was started without is held by
// /dev/null opened for reading: no file a job opens can then take its number and be written
// in its place, and writing the stream still fails as it did. Standard input needs no
// holding, as the one job that reads it opens it before any file.
void HoldClosedOutputStreams() {
  for (const int fd : {STDOUT_FILENO, STDERR_FILENO}) {
    if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    const int held = ::open("/dev/null", O_RDONLY);
    if (held >= 0 && held != fd) {
      ::dup2(held, fd);
      ::close(held);
    }
  }
}

}  // namespace

int RunCommandLine(int argc, char** argv) {
  HoldClosedOutputStreams();
  const std::string_view first = argv[1];
  if (first == "list") return RunListJob(argc - 1, argv + 1);
  if (first == "subset") return RunSubsetJob(argc - 1, argv + 1);
  if (first == "convert") return RunConvertJob(argc - 1, argv + 1);
  if (argc == 2 && (first == "--help" || first == "-h")) return Print(stdout, kUsage, 0);
  if (argc == 2 && first == "--version") return Print(stdout, kVersion, 0);
  const bool knownFirst = first == "--help" || first == "-h" || first == "--version";
  std::fprintf(stderr, "zem56: unknown argument %s; the program takes these:\n",
               argv[knownFirst ? 2 : 1]);
  return Print(stderr, kUsage, 2);
}
