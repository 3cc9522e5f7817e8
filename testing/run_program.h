// Test support: the built program run as a process of its own in a given folder, with
// standard input from a file and standard output and standard error caught in files, so
// that none of them is a terminal.
#ifndef ZEM56_TESTING_RUN_PROGRAM_H_
#define ZEM56_TESTING_RUN_PROGRAM_H_

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testing/scratch_folder.h"

struct ProgramRun {
  int status = -1;  // the exit status, or 128 + the signal that ended it
  std::string out;
  std::string err;

  // The first line of standard error, without its line end.
  std::string firstErrorLine() const { return err.substr(0, err.find('\n')); }
  std::string firstOutputLine() const { return out.substr(0, out.find('\n')); }
};

// The exit status as a shell shows it.
inline int ShellStatus(int waitStatus) {
  if (WIFEXITED(waitStatus)) return WEXITSTATUS(waitStatus);
  if (WIFSIGNALED(waitStatus)) return 128 + WTERMSIG(waitStatus);
  return -1;
}

// Starts the program (ZEM56_PROGRAM) with args in folder, standard input from inputPath and
// the two outputs into files of `streams`; gives back its process id.
inline pid_t StartProgram(const std::vector<std::string>& args, const std::string& folder,
                          const std::string& inputPath, const ScratchFolder& streams) {
  const std::string out = streams.File("stdout");
  const std::string err = streams.File("stderr");
  const pid_t child = fork();
  if (child != 0) return child;
  // The program starts with the signals as a shell gives them, whatever the test ignores or
  // holds back.
  for (int s = 1; s < NSIG; ++s) signal(s, SIG_DFL);
  // A program ended by a signal whose default dumps core leaves no core file in folder.
  const rlimit noCore{0, 0};
  setrlimit(RLIMIT_CORE, &noCore);
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
  std::vector<std::string> all = {ZEM56_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const int in = open(inputPath.c_str(), O_RDONLY);
  const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (in < 0 || o < 0 || e < 0 || dup2(in, 0) < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0 ||
      chdir(folder.c_str()) != 0) {
    _exit(126);
  }
  execv(argv[0], argv.data());
  _exit(127);
}

// Waits for a program StartProgram started and collects what it wrote.
inline ProgramRun FinishProgram(pid_t child, const ScratchFolder& streams) {
  ProgramRun run;
  int waitStatus = 0;
  if (waitpid(child, &waitStatus, 0) == child) run.status = ShellStatus(waitStatus);
  run.out = streams.Get("stdout");
  run.err = streams.Get("stderr");
  return run;
}

inline ProgramRun RunProgram(const std::vector<std::string>& args, const std::string& folder,
                             const std::string& inputPath = "/dev/null") {
  ScratchFolder streams;
  return FinishProgram(StartProgram(args, folder, inputPath, streams), streams);
}

#endif  // ZEM56_TESTING_RUN_PROGRAM_H_
