// SignalCleanup: while a job runs, Ctrl-C, SIGTERM, SIGHUP and SIGPIPE remove the job's
// temporary output file, if one is there, and then end the process as the signal itself
// would, so that the file the job was to replace stays as it was.
//
// The handler only unlinks a path prepared beforehand and re-raises the signal, both
// async-signal-safe. A signal the process was started with ignored stays ignored.
#ifndef ZEM56_CLI_SIGNAL_CLEANUP_H_
#define ZEM56_CLI_SIGNAL_CLEANUP_H_

#include <signal.h>

#include <string>

class SignalCleanup {
 public:
  static constexpr int kSignalCount = 4;  // SIGINT, SIGTERM, SIGHUP, SIGPIPE

  SignalCleanup();   // installs the handlers
  ~SignalCleanup();  // puts the previous actions back
  SignalCleanup(const SignalCleanup&) = delete;
  SignalCleanup& operator=(const SignalCleanup&) = delete;

 private:
  struct sigaction previous_[kSignalCount];
  bool installed_[kSignalCount] = {};
};

// Holds those signals back for its lifetime, so that a temporary file and the path the
// handler removes come into being together.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

// The path a signal removes from now on; false when it is too long to be kept.
bool RemoveOnSignal(const std::string& path);
// A signal removes nothing from now on.
void KeepOnSignal();

#endif  // ZEM56_CLI_SIGNAL_CLEANUP_H_
