// Reporting how a job ended.
#include "cli/job_end.h"

#include <cstring>

#include "text/name_text.h"

std::string OneLine(std::string_view message) { return name_text::OneLine(message); }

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
