// SessionLog: the command lines that write again, byte for byte, each file the screens wrote
// whole in this run, in the order they were written. The program prints them on standard
// error once it has given the terminal back, so that the screens' work can be repeated from
// a script.
#ifndef ZEM56_APP_SESSION_LOG_H_
#define ZEM56_APP_SESSION_LOG_H_

#include <string>
#include <vector>

struct SessionLog {
  std::vector<std::string> commands;
};

// Writes each command and a line end on standard error; nothing at all when there is none.
// A failed write is not reported: the program is ending, and its status stays its own.
void WriteSessionLog(const SessionLog& log);

#endif  // ZEM56_APP_SESSION_LOG_H_
