// Printing the session's commands.
#include "app/session_log.h"

#include <cstdio>

void WriteSessionLog(const SessionLog& log) {
  std::string text;
  for (const std::string& command : log.commands) text += command + "\n";
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
