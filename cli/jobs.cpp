// Running a job and reporting how it ended.
#include "cli/jobs.h"

#include <cerrno>
#include <cstdio>

#include "cli/signal_cleanup.h"

int RunJob(const Job& job, int argc, char** argv) {
  const SignalCleanup cleanup;
  bool help = false;
  const JobEnd end = job.work(argc, argv, help);
  if (help) {
    return std::fputs(job.help, stdout) < 0 || std::fflush(stdout) != 0 ? kJobIoFailure : kJobDone;
  }
  if (!end.done()) std::fprintf(stderr, "zem56 %s: %s\n", job.name, end.message.c_str());
  return end.status;
}
