// Running a job and reporting how it ended.
#include "cli/jobs.h"

#include <cerrno>
#include <cstdio>
#include <string>

#include "stop/stop_signals.h"

namespace {

// The job's help on standard output; a help that cannot be written is an I/O failure.
JobEnd PrintHelp(const std::string& help) {
  errno = 0;
  if (std::fputs(help.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
    return IoFailure("standard output", errno);
  }
  return {};
}

}  // namespace

std::string HelpText(const Job& job) {
  std::string help = std::string(job.usage) + "\n" + OptionLines(job.options);
  if (*job.notes != '\0') help += "\n" + std::string(job.notes);
  return help;
}

int RunJob(const Job& job, int argc, char** argv) {
  JobArguments parsed;
  JobEnd end = ParseJobArguments(argc, argv, job.options, parsed);
  if (end.done()) end = parsed.help ? PrintHelp(HelpText(job)) : job.work(parsed);
  // A job that a stop signal reached says no more: it ends as the signal (command_line.h), and
  // a failed write the signal caused is no news.
  if (!end.done() && stop_signals::PendingSignal() == 0) {
    const std::string message =
        end.usage ? WithTryHelp(end.message, "zem56 " + std::string(job.name)) : end.message;
    std::fprintf(stderr, "zem56 %s: %s\n", job.name, OneLine(message).c_str());
  }
  return end.status;
}
