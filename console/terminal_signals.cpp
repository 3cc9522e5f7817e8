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

// What a signal means to the program.
enum class Meaning {
  kLeftAlone,  // its default does not end the process, or it cannot be caught
  kBreak,      // Ctrl-C
  kHangUp,
  kTerminate,  // every other signal whose default ends the process
  kAlarm,      // the safety net's own alarm, or else a termination request
  kNoted,      // a resize or a resumption
  kWriteFault, // a write the file refused: the write reports it as an error instead
  kCrash,
};

Meaning MeaningOf(int signal) {
  switch (signal) {
    case SIGINT:
      return Meaning::kBreak;
    case SIGHUP:
      return Meaning::kHangUp;
    case SIGTERM:
    case SIGQUIT:
    case SIGUSR1:
    case SIGUSR2:
    case SIGVTALRM:
    case SIGPROF:
    case SIGIO:
    case SIGSYS:
    case SIGTRAP:
    case SIGXCPU:
#ifdef SIGPWR
    case SIGPWR:
#endif
#ifdef SIGSTKFLT
    case SIGSTKFLT:
#endif
      return Meaning::kTerminate;
    case SIGALRM:
      return Meaning::kAlarm;
    case SIGWINCH:
    case SIGCONT:
      return Meaning::kNoted;
    case SIGPIPE:
    case SIGXFSZ:
      return Meaning::kWriteFault;
    case SIGSEGV:
    case SIGABRT:
    case SIGBUS:
    case SIGFPE:
    case SIGILL:
      return Meaning::kCrash;
    default:
      break;
  }
  // The real-time signals end the process by default too. The ones below SIGRTMIN belong to
  // the C library.
  if (signal >= SIGRTMIN && signal <= SIGRTMAX) return Meaning::kTerminate;
  return Meaning::kLeftAlone;
}

// The handlers found before ours, by signal number.
struct Previous {
  bool installed = false;
  struct sigaction action {};
};
Previous previousHandlers[NSIG];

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

// Records a request to end the program for the signal, and arms the safety net in case the
// program is stuck where it never looks at its interrupts.
void RequestEnd(interrupts::Kind kind, int signal) {
  interrupts::Request(kind, signal);
  if (signalState.safetyNetSignal == 0) {
    signalState.safetyNetSignal = signal;
    alarm(kSafetyNetSeconds);
  }
}

void OnSignal(int signal) {
  const int savedErrno = errno;
  switch (MeaningOf(signal)) {
    case Meaning::kBreak:
      interrupts::Request(interrupts::Kind::kBreak);
      break;
    case Meaning::kHangUp:
      RequestEnd(interrupts::Kind::kHangUp, signal);
      break;
    case Meaning::kTerminate:
    case Meaning::kAlarm:
      RequestEnd(interrupts::Kind::kTerminate, signal);
      break;
    case Meaning::kNoted:
      if (signal == SIGWINCH) signalState.resized = 1;
      if (signal == SIGCONT) signalState.resumed = 1;
      break;
    case Meaning::kLeftAlone:
    case Meaning::kWriteFault:
    case Meaning::kCrash:
      break;
  }
  Wake();
  errno = savedErrno;
}

// The safety net's alarm comes from the kernel; a SIGALRM that someone sent is a termination
// request like any other.
void OnAlarm(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_KERNEL && signalState.safetyNetSignal != 0) {
    RestoreFromSignal();
    _exit(128 + signalState.safetyNetSignal);
  }
  OnSignal(signal);
}

// Nothing to do: the write that caused it fails with EPIPE or EFBIG, and the program's I/O
// check stops it. A handler rather than SIG_IGN, so that programs started from here get the
// default again.
void OnWriteFault(int) {}

void OnCrash(int signal) {
  RestoreFromSignal();
  // The handler was reset to the default on entry; the signal is delivered again once this
  // returns (a fault re-faults), and the process ends as it would have.
  raise(signal);
}

void InstallHandlers() {
  // While one handler runs the others wait, so that they never meet halfway; a crash always
  // comes through.
  sigset_t others;
  sigemptyset(&others);
  for (int signal = 1; signal < NSIG; ++signal) {
    const Meaning meaning = MeaningOf(signal);
    if (meaning != Meaning::kLeftAlone && meaning != Meaning::kCrash) sigaddset(&others, signal);
  }
  for (int signal = 1; signal < NSIG; ++signal) {
    const Meaning meaning = MeaningOf(signal);
    if (meaning == Meaning::kLeftAlone) continue;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    // A signal ignored by whoever started the program (nohup, a background job) stays
    // ignored. Ctrl-C is the program's own Ctrl-Break, so it is caught even when it was.
    if (current.sa_handler == SIG_IGN && meaning != Meaning::kBreak) continue;
    struct sigaction action {};
    action.sa_mask = others;
    switch (meaning) {
      case Meaning::kBreak:
      case Meaning::kHangUp:
      case Meaning::kTerminate:
        // No SA_RESTART: a blocking call is cut short so the request is seen soon.
        action.sa_handler = OnSignal;
        break;
      case Meaning::kAlarm:
        action.sa_sigaction = OnAlarm;
        action.sa_flags = SA_SIGINFO;
        break;
      case Meaning::kNoted:
        action.sa_handler = OnSignal;
        action.sa_flags = SA_RESTART;
        break;
      case Meaning::kWriteFault:
        action.sa_handler = OnWriteFault;
        action.sa_flags = SA_RESTART;
        break;
      case Meaning::kCrash:
        action.sa_handler = OnCrash;
        action.sa_flags = SA_RESETHAND;
        break;
      case Meaning::kLeftAlone:
        break;
    }
    Previous& previous = previousHandlers[signal];
    previous.installed = sigaction(signal, &action, &previous.action) == 0;
  }
}

void RestoreHandlers() {
  for (int signal = 1; signal < NSIG; ++signal) {
    Previous& previous = previousHandlers[signal];
    if (previous.installed) sigaction(signal, &previous.action, nullptr);
    previous.installed = false;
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
