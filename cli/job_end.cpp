// Reporting how a job ended.
#include "cli/job_end.h"

#include <cstdio>
#include <cstring>

#include "console/stop_signals.h"

JobEnd IoFailure(std::string_view file, int systemError) {
  std::string message(file);
  message += ": ";
  message += systemError != 0 ? std::strerror(systemError) : "input/output error";
  return {kJobIoFailure, message};
}

JobEnd IoFailureOf(std::initializer_list<NamedFile> files) {
  for (const NamedFile& f : files) {
    if (f.file.systemError() != 0) return IoFailure(f.name, f.file.systemError());
  }
  return IoFailure(files.begin()->name, 0);
}

int Finish(std::string_view job, const char* help, const JobEnd& end) {
  if (help != nullptr) {
    return std::fputs(help, stdout) < 0 || std::fflush(stdout) != 0 ? kJobIoFailure : kJobDone;
  }
  // A job that a stop signal reached says no more: it ends as the signal (command_line.h).
  if (!end.done() && stop_signals::PendingSignal() == 0) {
    std::fprintf(stderr, "zem56 %.*s: %s\n", static_cast<int>(job.size()), job.data(),
                 end.message.c_str());
  }
  return end.status;
}
