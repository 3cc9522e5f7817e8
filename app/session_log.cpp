// Printing the session's commands.
#include "app/session_log.h"

#include <unistd.h>

#include <cstdio>

void WriteSessionLog(const SessionLog& log) {
  // On a terminal the lines may stand where the program's screen still shows text (after a
  // stop that leaves the screen as it was), so each clears the rest of its row: a line that is
  // copied from the screen is the command and nothing more.
  const char* const lineEnd = isatty(STDERR_FILENO) ? "\x1b[K\n" : "\n";
  std::string text;
  for (const std::string& command : log.commands) text += command + lineEnd;
  if (text.empty()) return;
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}
