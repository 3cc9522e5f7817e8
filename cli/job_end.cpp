// Reporting how a job ended.
#include "cli/job_end.h"

#include <cerrno>
#include <cstring>

#include "text/format.h"
#include "text/name_text.h"

// Turns what went wrong into JobEnd values and one-line messages that a job can return to its
// caller. Failures to open a file are sorted by the system's error number into bad input or I/O
// failure, and IoFailure gives the I/O failures their common wording.
std::string OneLine(std::string_view message) { return name_text::OneLine(message); }

JobEnd OpeningFailure(const TextFile& file, std::string message) {
  // EBADF: a standard input the job was started without, which is not there either.
  const int error = file.systemError();
  // Error 0, with no reason recorded, keeps the caller's message too; EMFILE, for one, goes to
  // IoFailure and drops it.
  if (error != ENOENT && error != ENOTDIR && error != EACCES && error != EISDIR && error != EBADF &&
      error != 0) {
    return IoFailure(file.path(), error);
  }
  return BadInput(std::move(message));
}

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
  // No error was recorded, so the first file is named with the general reason; files must not be
  // empty.
  return IoFailure(files.begin()->name, 0);
}

std::string WithTryHelp(std::string_view message, std::string_view command) {
  std::string line(message);
  // The empty check comes first because back() on an empty string is undefined.
  line += !line.empty() && line.back() == '?' ? " " : ". ";
  return line + "Try '" + std::string(command) + " --help'.";
}

JobEnd BrokenLine(const TextFile& input) {
  const LineFault& fault = input.lineFault();
  const std::string line = format::Grouped(fault.line);
  if (fault.kind == LineFault::Kind::kLoneLineFeed) {
    return BadInput(input.path() + " line " + line +
                    ": lines end in LF alone; the data set's lines end in CR LF");
  }
  return BadInput(input.path() + " ends in the middle of line " + line +
                  "; the data set's lines end in CR LF");
}
