// Test support: the program's command line run in the test's own process, from a list of
// arguments after the program's name.
#ifndef ZEM56_TESTING_RUN_IN_PROCESS_H_
#define ZEM56_TESTING_RUN_IN_PROCESS_H_

#include <string>
#include <vector>

#include "cli/command_line.h"

inline int RunInProcess(std::vector<std::string> args) {
  args.insert(args.begin(), "zem56");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return RunCommandLine(static_cast<int>(args.size()), argv.data());
}

#endif  // ZEM56_TESTING_RUN_IN_PROCESS_H_
