// The signal handlers of the terminal backend and the state they read.
#include "console/terminal_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <system_error>

#include "console/interrupts.h"

namespace terminal_signals {
namespace {

// How long a termination request may take to reach a check point before the process ends
// without one.
constexpr unsigned kSafetyNetSeconds = 2;

// Written from a signal handler: the CAN first ends whatever sequence a cut-off frame left
// open, and the line end puts the shell's message and prompt on a line of their own.
constexpr char kSignalResetBytes[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\r\n";

// The state the signal handlers read; it is filled in before the handlers are installed.
struct SignalState {
  volatile std::sig_atomic_t rawModeOn = 0;
  int ttyFd = -1;
  int outFd = -1;
  termios saved{};
  int wakeRead = -1;
  int wakeWrite = -1;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t resumed = 0;
  volatile std::sig_atomic_t safetyNetSignal = 0;
};
SignalState signalState;

struct Handled {
  int signal;
  enum Kind { kRequest, kQuiet, kSafetyNet, kCrash } kind;
  bool installed;
  struct sigaction previous;
};
Handled handledSignals[] = {
    {SIGINT, Handled::kRequest, false, {}},  {SIGHUP, Handled::kRequest, false, {}},
    {SIGTERM, Handled::kRequest, false, {}}, {SIGWINCH, Handled::kQuiet, false, {}},
    {SIGCONT, Handled::kQuiet, false, {}},   {SIGALRM, Handled::kSafetyNet, false, {}},
    {SIGSEGV, Handled::kCrash, false, {}},   {SIGABRT, Handled::kCrash, false, {}},
    {SIGBUS, Handled::kCrash, false, {}},    {SIGFPE, Handled::kCrash, false, {}},
    {SIGILL, Handled::kCrash, false, {}},
};

// Async-signal-safe: gives the terminal its settings back and resets what the program set.
void RestoreFromSignal() {
  if (signalState.rawModeOn == 0) return;
  signalState.rawModeOn = 0;
  // Written while output processing is still off, so the bytes go out as they are.
  const ssize_t ignored = write(signalState.outFd, kSignalResetBytes, sizeof kSignalResetBytes - 1);
  static_cast<void>(ignored);
  tcsetattr(signalState.ttyFd, TCSANOW, &signalState.saved);
}

void Wake() {
  const char byte = 0;
  const ssize_t ignored = write(signalState.wakeWrite, &byte, 1);  // a full pipe wakes already
  static_cast<void>(ignored);
}

void OnRequestSignal(int signal) {
  const int savedErrno = errno;
  switch (signal) {
    case SIGINT:
      interrupts::Request(interrupts::Kind::kBreak);
      break;
    case SIGHUP:
    case SIGTERM:
      interrupts::Request(
          signal == SIGHUP ? interrupts::Kind::kHangUp : interrupts::Kind::kTerminate, signal);
      // In case the program is stuck where it never looks at its interrupts.
      if (signalState.safetyNetSignal == 0) {
        signalState.safetyNetSignal = signal;
        alarm(kSafetyNetSeconds);
      }
      break;
    case SIGWINCH:
      signalState.resized = 1;
      break;
    case SIGCONT:
      signalState.resumed = 1;
      break;
    default:
      break;
  }
  Wake();
  errno = savedErrno;
}

void OnSafetyNet(int) {
  if (signalState.safetyNetSignal == 0) return;
  RestoreFromSignal();
  _exit(128 + signalState.safetyNetSignal);
}

void OnCrash(int signal) {
  RestoreFromSignal();
  // The handler was reset to the default on entry; the signal is delivered again once this
  // returns (a fault re-faults), and the process ends as it would have.
  raise(signal);
}

void InstallHandlers() {
  for (Handled& h : handledSignals) {
    struct sigaction current {};
    sigaction(h.signal, nullptr, &current);
    // A hang-up ignored by whoever started the program (nohup) stays ignored. Ctrl-C is the
    // program's own Ctrl-Break, so it is caught even when it was ignored.
    if (h.signal == SIGHUP && current.sa_handler == SIG_IGN) continue;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    switch (h.kind) {
      case Handled::kRequest:
        // No SA_RESTART: a blocking call is cut short so the request is seen soon.
        action.sa_handler = OnRequestSignal;
        break;
      case Handled::kQuiet:
        action.sa_handler = OnRequestSignal;
        action.sa_flags = SA_RESTART;
        break;
      case Handled::kSafetyNet:
        action.sa_handler = OnSafetyNet;
        break;
      case Handled::kCrash:
        action.sa_handler = OnCrash;
        action.sa_flags = SA_RESETHAND;
        break;
    }
    for (const Handled& other : handledSignals) {
      if (other.kind != Handled::kCrash) sigaddset(&action.sa_mask, other.signal);
    }
    h.installed = sigaction(h.signal, &action, &h.previous) == 0;
  }
}

void RestoreHandlers() {
  for (Handled& h : handledSignals) {
    if (h.installed) sigaction(h.signal, &h.previous, nullptr);
    h.installed = false;
  }
}

}  // namespace

void Install(int ttyFd, int outFd, const termios& saved) {
  int wake[2];
  if (pipe(wake) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  for (int fd : wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  signalState.ttyFd = ttyFd;
  signalState.outFd = outFd;
  signalState.saved = saved;
  signalState.wakeRead = wake[0];
  signalState.wakeWrite = wake[1];
  signalState.resized = 0;
  signalState.resumed = 0;
  signalState.safetyNetSignal = 0;
  signalState.rawModeOn = 1;
  InstallHandlers();  // before raw mode, so that no way out misses the restore
}

void Remove() {
  signalState.rawModeOn = 0;
  alarm(0);
  RestoreHandlers();
  close(signalState.wakeRead);
  close(signalState.wakeWrite);
  signalState.wakeRead = signalState.wakeWrite = -1;
}

int WakeFd() { return signalState.wakeRead; }

void Drain() {
  char buffer[64];
  while (read(signalState.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

bool TakeResized() {
  if (signalState.resized == 0) return false;
  signalState.resized = 0;
  return true;
}

bool TakeResumed() {
  if (signalState.resumed == 0) return false;
  signalState.resumed = 0;
  return true;
}

}  // namespace terminal_signals
