// The table of stop signals, their handlers and the state they write.
#include "stop/stop_signals.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <system_error>

namespace stop_signals {
namespace {

// How long a request to end may take to reach a stop check before the process ends without
// one.
constexpr unsigned kSafetyNetSeconds = 2;

// Written from a signal handler: the terminal's reset bytes after a CAN, which ends whatever
// sequence a cut-off frame left open, and before a line end, which puts the shell's message
// and prompt on a line of their own.
struct SignalResetBytes {
  char bytes[sizeof kTerminalResetBytes + 3] = {};
  std::size_t size = 0;
  constexpr SignalResetBytes() {
    bytes[size++] = '\x18';
    for (std::size_t i = 0; i + 1 < sizeof kTerminalResetBytes; ++i) {
      bytes[size++] = kTerminalResetBytes[i];
    }
    bytes[size++] = '\r';
    bytes[size++] = '\n';
  }
};
constexpr SignalResetBytes kSignalReset;

// The requests. Signal handlers write these, so they are process-wide by necessity.
std::atomic<int> pendingKind{static_cast<int>(Kind::kNone)};
std::atomic<int> pendingSignal{0};
std::atomic<bool> stopping{false};
StopCheck* stopCheck = nullptr;

static_assert(std::atomic<int>::is_always_lock_free, "signal handlers need lock-free atomics");

// The state the handlers read; it is filled in before the handlers are installed.
struct SignalState {
  FrontEnd frontEnd = FrontEnd::kScreens;
  volatile std::sig_atomic_t rawModeOn = 0;
  int ttyFd = -1;
  int outFd = -1;
  termios saved{};
  int wakeRead = -1;
  int wakeWrite = -1;
  volatile std::sig_atomic_t resized = 0;
  volatile std::sig_atomic_t resumed = 0;
  std::atomic<unsigned> noticed{0};
  volatile std::sig_atomic_t safetyNetSignal = 0;
  // The temporary file to remove, written only while the signals are held back or the path
  // is disarmed.
  int armedFolder = -1;
  char armedName[NAME_MAX + 1] = {};
  volatile std::sig_atomic_t armed = 0;
};
SignalState state;

// What a signal means to the program: the one table of them.
enum class Meaning {
  kLeftAlone,   // its default does not end the process, or it cannot be caught
  kBreak,       // SIGINT: Ctrl-C
  kHangUp,      // SIGHUP
  kTerminate,   // every other signal whose default ends the process
  kAlarm,       // the safety net's own alarm, or else a termination request
  kNoted,       // a resize or a resumption
  kBrokenPipe,  // SIGPIPE: the write fails in the screens; a job ends as the signal
  kWriteFault,  // SIGXFSZ: a write the file refused, which the write reports as an error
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
      return Meaning::kBrokenPipe;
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

// Whether the signal is a request to end the program for the front end.
bool Ends(Meaning meaning) {
  switch (meaning) {
    case Meaning::kBreak:
    case Meaning::kHangUp:
    case Meaning::kTerminate:
    case Meaning::kAlarm:
      return true;
    case Meaning::kBrokenPipe:
      return state.frontEnd == FrontEnd::kJob;
    default:
      return false;
  }
}

// The handlers found before ours, by signal number.
struct Previous {
  bool installed = false;
  struct sigaction action {};
};
Previous previousHandlers[NSIG];

// Async-signal-safe: removes the temporary file, and gives the terminal its settings back
// and resets what the program set.
void CleanUpFromSignal() {
  if (state.armed != 0) unlinkat(state.armedFolder, state.armedName, 0);
  state.armed = 0;
  if (state.rawModeOn == 0) return;
  state.rawModeOn = 0;
  // Written while output processing is still off, so the bytes go out as they are.
  const ssize_t ignored = write(state.outFd, kSignalReset.bytes, kSignalReset.size);
  static_cast<void>(ignored);
  tcsetattr(state.ttyFd, TCSANOW, &state.saved);
}

void Wake() {
  const char byte = 0;
  const ssize_t ignored = write(state.wakeWrite, &byte, 1);  // a full pipe wakes already
  static_cast<void>(ignored);
}

// Records a request to end the program for the signal, and arms the safety net in case the
// program is stuck where it never comes to a stop check.
void RequestEnd(Kind kind, int signal) {
  Request(kind, signal);
  if (state.safetyNetSignal == 0) {
    state.safetyNetSignal = signal;
    alarm(kSafetyNetSeconds);
  }
}

void OnSignal(int signal) {
  const int savedErrno = errno;
  const Meaning meaning = MeaningOf(signal);
  if (meaning == Meaning::kBreak && state.frontEnd == FrontEnd::kScreens) {
    Request(Kind::kBreak);  // Ctrl-Break: the screens end of their own, without a safety net
  } else if (meaning == Meaning::kHangUp) {
    RequestEnd(Kind::kHangUp, signal);
  } else if (Ends(meaning)) {
    RequestEnd(Kind::kTerminate, signal);
  } else if (meaning == Meaning::kNoted) {
    if (signal == SIGWINCH) state.resized = 1;
    if (signal == SIGCONT) state.resumed = 1;
    state.noticed.fetch_add(1);
  }
  Wake();
  errno = savedErrno;
}

// The safety net's alarm comes from the kernel; a SIGALRM that someone sent is a termination
// request like any other.
void OnAlarm(int signal, siginfo_t* info, void*) {
  if (info != nullptr && info->si_code == SI_KERNEL && state.safetyNetSignal != 0) {
    CleanUpFromSignal();
    _exit(128 + state.safetyNetSignal);
  }
  OnSignal(signal);
}

// Nothing to do: the write that caused it fails with EPIPE or EFBIG, and the program's I/O
// check reports it. A handler rather than SIG_IGN, so that programs started from here get the
// default again.
void OnWriteFault(int) {}

// Whether the signal came from another process (kill, sigqueue) rather than from a fault of
// this one or its own abort: the kernel's own signals carry a positive si_code.
bool SentByAnotherProcess(const siginfo_t* info) {
  return info != nullptr && info->si_code <= 0 && info->si_pid != getpid();
}

void OnCrash(int signal, siginfo_t* info, void*) {
  if (SentByAnotherProcess(info)) {
    // Nothing is wrong with the program: it ends as on SIGTERM, writing out whole lines.
    const int savedErrno = errno;
    RequestEnd(Kind::kTerminate, signal);
    Wake();
    errno = savedErrno;
    return;
  }
  CleanUpFromSignal();
  // The default comes back, and the signal is delivered again once this returns (a fault
  // re-faults, a raise is still held back), so the process ends as it would have.
  struct sigaction fallBack {};
  fallBack.sa_handler = SIG_DFL;
  sigaction(signal, &fallBack, nullptr);
  raise(signal);
}

// The signals held back while a handler runs, and while a temporary file is made.
sigset_t HandledSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (int signal = 1; signal < NSIG; ++signal) {
    const Meaning meaning = MeaningOf(signal);
    if (meaning != Meaning::kLeftAlone && meaning != Meaning::kCrash) sigaddset(&set, signal);
  }
  return set;
}

void InstallHandlers() {
  // While one handler runs the others wait, so that they never meet halfway; a crash always
  // comes through.
  const sigset_t others = HandledSignals();
  for (int signal = 1; signal < NSIG; ++signal) {
    const Meaning meaning = MeaningOf(signal);
    if (meaning == Meaning::kLeftAlone) continue;
    struct sigaction current {};
    if (sigaction(signal, nullptr, &current) != 0) continue;
    // A signal ignored by whoever started the program (nohup, a background job) stays
    // ignored. Ctrl-C is the screens' own Ctrl-Break, so they catch it even when it was.
    const bool screensBreak = meaning == Meaning::kBreak && state.frontEnd == FrontEnd::kScreens;
    if (current.sa_handler == SIG_IGN && !screensBreak) continue;
    struct sigaction action {};
    action.sa_mask = others;
    if (meaning == Meaning::kAlarm) {
      action.sa_sigaction = OnAlarm;
      action.sa_flags = SA_SIGINFO;
    } else if (Ends(meaning)) {
      // No SA_RESTART: a blocking call is cut short so the request is seen soon.
      action.sa_handler = OnSignal;
    } else if (meaning == Meaning::kNoted) {
      action.sa_handler = OnSignal;
      action.sa_flags = SA_RESTART;
    } else if (meaning == Meaning::kCrash) {
      // Kept after a first signal, which may be one another process sent.
      action.sa_sigaction = OnCrash;
      action.sa_flags = SA_SIGINFO;
    } else {
      action.sa_handler = OnWriteFault;
      action.sa_flags = SA_RESTART;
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

void Request(Kind kind, int signal_number) {
  const int wanted = static_cast<int>(kind);
  int current = pendingKind.load();
  // A break never hides a hang-up or termination that is already pending.
  while (current < wanted) {
    if (pendingKind.compare_exchange_weak(current, wanted)) {
      pendingSignal.store(signal_number);
      return;
    }
  }
}

Kind Pending() { return static_cast<Kind>(pendingKind.load()); }
int PendingSignal() { return pendingSignal.load(); }

void Clear() {
  pendingKind.store(static_cast<int>(Kind::kNone));
  pendingSignal.store(0);
  stopping.store(false);
}

void BeginStop() { stopping.store(true); }
bool Stopping() { return stopping.load(); }

void SetStopCheck(StopCheck* p) { stopCheck = p; }

void CheckStop() {
  if (stopCheck != nullptr) stopCheck->CheckStop();
}

void Install(FrontEnd frontEnd) {
  int wake[2];
  if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
    throw std::system_error(errno, std::generic_category(), "pipe");
  }
  for (int& fd : wake) {
    // Never in the place of a standard stream the program was started without, which would
    // then read or write the pipe. The copy shares the pipe's flags.
    if (fd > STDERR_FILENO) continue;
    const int moved = fcntl(fd, F_DUPFD_CLOEXEC, STDERR_FILENO + 1);
    const int error = errno;
    close(fd);
    fd = moved;
    if (moved < 0) {
      for (const int other : wake) {
        if (other >= 0) close(other);
      }
      throw std::system_error(error, std::generic_category(), "pipe");
    }
  }
  state.frontEnd = frontEnd;
  state.wakeRead = wake[0];
  state.wakeWrite = wake[1];
  state.resized = 0;
  state.resumed = 0;
  state.safetyNetSignal = 0;
  InstallHandlers();
}

void Remove() {
  state.rawModeOn = 0;
  alarm(0);
  RestoreHandlers();
  close(state.wakeRead);
  close(state.wakeWrite);
  state.wakeRead = state.wakeWrite = -1;
}

void RegisterTerminal(int ttyFd, int outFd, const termios& saved) {
  state.rawModeOn = 0;
  state.ttyFd = ttyFd;
  state.outFd = outFd;
  state.saved = saved;
  state.rawModeOn = 1;
}

void ForgetTerminal() { state.rawModeOn = 0; }

int WakeFd() { return state.wakeRead; }

void Drain() {
  char buffer[64];
  while (read(state.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

bool TakeResized() {
  if (state.resized == 0) return false;
  state.resized = 0;
  return true;
}

bool TakeResumed() {
  if (state.resumed == 0) return false;
  state.resumed = 0;
  return true;
}

unsigned Noticed() { return state.noticed.load(); }

void EndAs(int signal_number) {
  Remove();
  std::signal(signal_number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // a signal that does not end the process after all
}

bool ArmRemovalOnSignal(int folder, const std::string& name) {
  if (name.size() >= sizeof state.armedName) return false;
  state.armed = 0;
  state.armedFolder = folder;
  std::memcpy(state.armedName, name.c_str(), name.size() + 1);
  state.armed = 1;
  return true;
}

void DisarmRemovalOnSignal() { state.armed = 0; }

SignalsHeldBack::SignalsHeldBack() {
  const sigset_t set = HandledSignals();
  sigprocmask(SIG_BLOCK, &set, &previous_);
}

SignalsHeldBack::~SignalsHeldBack() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

}  // namespace stop_signals
