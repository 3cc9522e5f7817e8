// The terminal backend: raw mode, signals, the key loop and painting on a real terminal.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include "console/interrupts.h"
#include "console/run_time_error.h"

namespace {

// What a process ends with when its terminal has gone: as if by SIGHUP.
constexpr int kTerminalGoneStatus = 129;
// How long a termination request may take to reach a check point before the process ends
// without one.
constexpr unsigned kSafetyNetSeconds = 2;

constexpr char kStartBytes[] = "\x1b[?7l\x1b[?25h";  // autowrap off, cursor visible
constexpr char kEndBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h";
// Written from a signal handler: the CAN first ends whatever sequence a cut-off frame left
// open, and the line end puts the shell's message and prompt on a line of their own.
constexpr char kSignalResetBytes[] = "\x18\x1b[0m\x1b[?7h\x1b[?25h\r\n";

// The state the signal handlers read. Signal handlers cannot reach an object, so this is
// process-wide; it is filled in before the handlers are installed.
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
bool backendExists = false;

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

void InstallSignalHandlers() {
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

void RestoreSignalHandlers() {
  for (Handled& h : handledSignals) {
    if (h.installed) sigaction(h.signal, &h.previous, nullptr);
    h.installed = false;
  }
}

void DrainWakePipe() {
  char buffer[64];
  while (read(signalState.wakeRead, buffer, sizeof buffer) > 0) {
  }
}

int MillisecondsSince(std::chrono::steady_clock::time_point then) {
  const auto elapsed = std::chrono::steady_clock::now() - then;
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Writes everything, waiting out signals; false when the terminal refuses.
bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && errno == EAGAIN) {
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, -1);
    } else if (!(n < 0 && errno == EINTR)) {
      return false;
    }
  }
  return true;
}

}  // namespace

termios MakeRawTermios(const termios& saved) {
  termios raw = saved;
  raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | BRKINT | ISTRIP);
  raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  raw.c_cflag = (raw.c_cflag & ~static_cast<tcflag_t>(CSIZE)) | CS8;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  // Ctrl-C stays a signal, so that it is seen even while the program does not read keys; the
  // output queue must survive it, or the picture on the terminal would no longer be known.
  raw.c_lflag |= ISIG | NOFLSH;
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VINTR] = 3;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  raw.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
#ifdef VLNEXT
  raw.c_cc[VLNEXT] = _POSIX_VDISABLE;
#endif
#ifdef VDISCARD
  raw.c_cc[VDISCARD] = _POSIX_VDISABLE;
#endif
#ifdef VSTATUS
  raw.c_cc[VSTATUS] = _POSIX_VDISABLE;
#endif
  return raw;
}

bool LocaleIsUtf8(const char* lcAll, const char* lcCtype, const char* lang) {
  const char* locale = "";
  for (const char* value : {lcAll, lcCtype, lang}) {
    if (value != nullptr && *value != '\0') {
      locale = value;
      break;
    }
  }
  std::string lower;
  for (const char* p = locale; *p != '\0'; ++p) {
    if (*p != '-') lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
  }
  return lower.find("utf8") != std::string::npos;
}

std::string SmallTerminalNotice(int columns, int rows) {
  const std::string text = "This window is " + std::to_string(columns) + " columns by " +
                           std::to_string(rows) +
                           " rows; the program needs at least 80 columns and 25 rows. "
                           "Please enlarge the window.";
  const std::size_t width = static_cast<std::size_t>(columns > 0 ? columns : 1);
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    for (;;) {
      std::string& line = lines.back();
      const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= width) {
        if (!line.empty()) line += ' ';
        line += word;
        break;
      }
      if (line.empty()) {  // a word wider than the window is cut
        line = word.substr(0, width);
        word.erase(0, width);
      }
      lines.emplace_back();
      if (word.empty()) break;
    }
  }
  std::string notice = "\x1b[0m\x1b[H\x1b[2J";
  const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(rows > 0 ? rows : 1));
  for (std::size_t i = 0; i < shown; ++i) {
    if (i > 0) notice += "\r\n";
    notice += lines[i];
  }
  return notice;
}

bool TerminalBackend::StdioAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalBackend::TerminalBackend()
    : TerminalBackend(
          STDIN_FILENO, STDOUT_FILENO,
          LocaleIsUtf8(std::getenv("LC_ALL"), std::getenv("LC_CTYPE"), std::getenv("LANG"))) {}

TerminalBackend::TerminalBackend(int inFd, int outFd, bool utf8)
    : inFd_(inFd), outFd_(outFd), painter_(utf8), decoder_(utf8) {
  if (backendExists) throw std::logic_error("only one terminal backend at a time");
  if (tcgetattr(inFd_, &saved_) != 0) {
    throw std::system_error(errno, std::generic_category(), "the keyboard is not a terminal");
  }
  int wake[2];
  if (pipe(wake) != 0) throw std::system_error(errno, std::generic_category(), "pipe");
  for (int fd : wake) {
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
    fcntl(fd, F_SETFD, FD_CLOEXEC);
  }
  backendExists = true;
  signalState.ttyFd = inFd_;
  signalState.outFd = outFd_;
  signalState.saved = saved_;
  signalState.wakeRead = wake[0];
  signalState.wakeWrite = wake[1];
  signalState.resized = 0;
  signalState.resumed = 0;
  signalState.safetyNetSignal = 0;
  raw_ = MakeRawTermios(saved_);
  try {
    Start();
  } catch (...) {
    Finish(nullptr);
    throw;
  }
}

TerminalBackend::~TerminalBackend() { Finish(nullptr); }

void TerminalBackend::Start() {
  signalState.rawModeOn = 1;
  InstallSignalHandlers();  // before raw mode, so that no way out misses the restore
  tcsetattr(inFd_, TCSANOW, &raw_);
  active_ = true;
  // The terminal is cleared by the first paint.
  WriteAll(outFd_, kStartBytes);
  QuerySize();
}

void TerminalBackend::Restore(const Screen& screen) { Finish(&screen); }
void TerminalBackend::Restore() { Finish(nullptr); }

void TerminalBackend::Finish(const Screen* screen) {
  if (!active_) return;
  active_ = false;
  std::string frame;
  if (screen != nullptr) {
    if (tooSmall_) painter_.Invalidate();
    painter_.Paint(*screen, frame);
  }
  frame += kEndBytes;
  WriteAll(outFd_, frame);  // nothing more can be done when it fails
  tcsetattr(inFd_, TCSADRAIN, &saved_);
  signalState.rawModeOn = 0;
  alarm(0);
  RestoreSignalHandlers();
  close(signalState.wakeRead);
  close(signalState.wakeWrite);
  signalState.wakeRead = signalState.wakeWrite = -1;
  backendExists = false;
}

void TerminalBackend::QuerySize() {
  winsize size{};
  if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    columns_ = size.ws_col;
    rows_ = size.ws_row;
  } else {
    // A terminal that does not tell its size is taken to be large enough.
    columns_ = Screen::kColumns;
    rows_ = Screen::kRows;
  }
  tooSmall_ = columns_ < Screen::kColumns || rows_ < Screen::kRows;
  // The terminal may have moved or cut what it showed: the next paint starts afresh.
  painter_.Invalidate();
  if (tooSmall_) WriteFrame(SmallTerminalNotice(columns_, rows_));
}

void TerminalBackend::HandleSignals() {
  if (signalState.resumed != 0) {
    signalState.resumed = 0;
    // Whoever stopped the program may have changed the settings and the screen meanwhile.
    tcsetattr(inFd_, TCSANOW, &raw_);
    WriteFrame(kStartBytes);
    signalState.resized = 1;
  }
  if (signalState.resized != 0) {
    signalState.resized = 0;
    QuerySize();
  }
}

void TerminalBackend::Paint(const Screen& screen) {
  std::string frame;
  painter_.Paint(screen, frame);
  if (frame.empty()) return;
  WriteFrame(frame);
  lastPaint_ = std::chrono::steady_clock::now();
}

void TerminalBackend::Show(const Screen& screen, bool urgent) {
  HandleSignals();
  if (tooSmall_) return;
  if (!urgent && std::chrono::steady_clock::now() - lastPaint_ < kFrameInterval) return;
  Paint(screen);
}

KeyEvent TerminalBackend::WaitKey(const Screen& screen) {
  for (;;) {
    HandleSignals();
    if (tooSmall_) {
      WaitForSignal();
      if (interrupts::Pending() != interrupts::Kind::kNone) return KeyEvent{};
      continue;
    }
    Paint(screen);
    if (!keys_.empty()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }

    int timeout = -1;
    if (decoder_.Pending()) {
      timeout = std::max(0, KeyDecoder::kEscTimeoutMs - MillisecondsSince(lastByte_));
    }
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {signalState.wakeRead, POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) throw ProgramEnd{kTerminalGoneStatus, 0};
    if (ready == 0) {
      decoder_.Timeout(MillisecondsSince(lastByte_), decoded_);
    }
    const bool signalled = ready > 0 && (fds[1].revents & POLLIN) != 0;
    if (signalled) DrainWakePipe();
    if (ready > 0 && fds[0].revents != 0) ReadInput();
    keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
    decoded_.clear();
    if (!keys_.empty()) continue;
    if ((signalled || ready < 0) && interrupts::Pending() != interrupts::Kind::kNone) {
      return KeyEvent{};
    }
  }
}

void TerminalBackend::ReadInput() {
  unsigned char buffer[256];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    lastByte_ = std::chrono::steady_clock::now();
    for (ssize_t i = 0; i < n; ++i) decoder_.Add(buffer[i], decoded_);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input, or EIO after a hang-up: the terminal has gone.
  throw ProgramEnd{kTerminalGoneStatus, 0};
}

void TerminalBackend::WaitForSignal() {
  // Keys are held, but a hang-up still shows: poll reports it without being asked.
  pollfd fds[2] = {{inFd_, 0, 0}, {signalState.wakeRead, POLLIN, 0}};
  const int ready = poll(fds, 2, -1);
  if (ready > 0 && (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) {
    throw ProgramEnd{kTerminalGoneStatus, 0};
  }
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) DrainWakePipe();
}

void TerminalBackend::WriteFrame(std::string_view frame) {
  if (!WriteAll(outFd_, frame)) throw ProgramEnd{kTerminalGoneStatus, 0};
}
