// Running a job and reporting how it ended.
#include "cli/jobs.h"

#include <cerrno>
#include <cstdio>

#include "stop/stop_signals.h"

namespace {

// The job's help on standard output; a help that cannot be written is an I/O failure.
JobEnd PrintHelp(const char* help) {
  errno = 0;
  if (std::fputs(help, stdout) < 0 || std::fflush(stdout) != 0) {
    return IoFailure("standard output", errno);
  }
  return {};
}

}  // namespace

int RunJob(const Job& job, int argc, char** argv) {
  bool help = false;
  JobEnd end = job.work(argc, argv, help);
  if (help) end = PrintHelp(job.help);
  // A job that a stop signal reached says no more: it ends as the signal (command_line.h), and
  // a failed write the signal caused is no news.
  if (!end.done() && stop_signals::PendingSignal() == 0) {
    std::fprintf(stderr, "zem56 %s: %s\n", job.name, OneLine(end.message).c_str());
  }
  return end.status;
}
