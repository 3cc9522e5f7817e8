// Reporting how a job ended.
#include "cli/job_end.h"

#include <cstring>

#include "text/format.h"

std::string OneLine(std::string_view message) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string line;
  for (const char c : message) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      line += "\\n";
    } else if (c == '\r') {
      line += "\\r";
    } else if (c == '\t') {
      line += "\\t";
    } else if (byte < 0x20 || byte == 0x7F) {
      line += "\\x";
      line += kHex[byte >> 4];
      line += kHex[byte & 0xF];
    } else {
      line += c;
    }
  }
  return line;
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
  return IoFailure(files.begin()->name, 0);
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
