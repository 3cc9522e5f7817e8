// Test support: the program's command line run in the test's own process, from a list of
// arguments after the program's name.
#ifndef ZEM56_TESTING_RUN_IN_PROCESS_H_
#define ZEM56_TESTING_RUN_IN_PROCESS_H_

#include <string>
#include <vector>

// Runs program (the command line's entry, RunCommandLine) with args as its arguments and
// gives back its status.
inline int RunInProcess(int (*program)(int, char**), std::vector<std::string> args) {
  args.insert(args.begin(), "zem56");
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  return program(static_cast<int>(args.size()), argv.data());
}

#endif  // ZEM56_TESTING_RUN_IN_PROCESS_H_
