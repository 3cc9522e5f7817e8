// The run-time error line.
#include "stop/run_time_error.h"

#include <cstdio>

std::string RunTimeError::Message() const {
  // Never cut short: even the longest int code makes only 39 characters.
  char text[64];
  std::snprintf(text, sizeof text, "Runtime error %03d at %04X:%04X.", code, segment, offset);
  return text;
}
