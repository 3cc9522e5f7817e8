// The terminal backend: the key loop and painting on a real terminal.
#include "console/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>

#include "console/raw_mode.h"
#include "console/small_window_notice.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "stop/write_wait.h"
#include "text/own_terminal.h"
#include "text/utf8_locale.h"

namespace {

// What a process ends with when its terminal has gone: as if by SIGHUP.
constexpr int kTerminalGoneStatus = 129;

constexpr char kStartBytes[] = "\x1b[?7l\x1b[?25h";  // autowrap off, cursor visible

bool backendExists = false;

int Milliseconds(std::chrono::steady_clock::duration elapsed) {
  return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

// Ctrl-L: the key that asks for the whole screen again.
constexpr std::uint8_t kRepaintKey = 12;

enum class Written { kAll, kCut, kFailed };

// Writes everything. When the terminal takes no bytes for now, the write waits for it
// (write_wait.h); when the wait ends without room, for a stop, the rest is
// dropped. kFailed when the terminal refuses.
// A resize or resumption meanwhile is left to the next look at the signals.
Written WriteAll(int fd, std::string_view bytes, Clock now) {
  const auto began = now();
  unsigned noticed = stop_signals::Noticed();
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(n));
    } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      const WriteWait wait = WaitToWrite(fd, began, noticed, now);
      if (wait != WriteWait::kReady && wait != WriteWait::kNoticed) return Written::kCut;
    } else if (n < 0 && errno == EINTR) {
      // Only a descriptor that blocks gets here: a signal is its one way out of a stuck write.
      if (stop_signals::Pending() != stop_signals::Kind::kNone || stop_signals::Stopping()) {
        return Written::kCut;
      }
    } else {
      return Written::kFailed;
    }
  }
  return Written::kAll;
}

// The terminal opened again for output, without blocking, or -1. The description the program
// was given is shared with the shell, which must find it as it was.
int OpenOwnOutput(int fd) {
  const char* name = ttyname(fd);
  if (name == nullptr) return -1;
  return open(name, O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
}

}  // namespace

bool TerminalBackend::StdioAreTerminals() {
  return isatty(STDIN_FILENO) == 1 && isatty(STDOUT_FILENO) == 1;
}

TerminalBackend::TerminalBackend()
    : TerminalBackend(STDIN_FILENO, STDOUT_FILENO, EnvironmentLocaleIsUtf8()) {}

TerminalBackend::TerminalBackend(int inFd, int outFd, bool utf8, Clock now)
    : inFd_(inFd), outFd_(outFd), now_(now), painter_(utf8), decoder_(utf8) {
  if (backendExists) throw std::logic_error("only one terminal backend at a time");
  if (tcgetattr(inFd_, &saved_) != 0) {
    throw std::system_error(errno, std::generic_category(), "the keyboard is not a terminal");
  }
  // Writes that never block, so that a terminal that stops reading cannot hold up a stop; a
  // terminal without a name is written as it was given.
  ownOutFd_ = OpenOwnOutput(outFd);
  if (ownOutFd_ >= 0) outFd_ = ownOutFd_;
  raw_ = MakeRawTermios(saved_);
  backendExists = true;
  try {
    Start();
  } catch (...) {
    Finish(nullptr);
    throw;
  }
}

TerminalBackend::~TerminalBackend() { Finish(nullptr); }

void TerminalBackend::Start() {
  // Before raw mode, so that no way out misses the restore.
  stop_signals::RegisterTerminal(inFd_, outFd_, saved_);
  active_ = true;
  tcsetattr(inFd_, TCSANOW, &raw_);
  // The terminal is cleared by the first paint.
  WriteAll(outFd_, kStartBytes, now_);
  // Output files that are this terminal are told from other files from now on.
  own_terminal::Register(outFd_);
  QuerySize();
}

void TerminalBackend::Restore(const Screen& screen) { Finish(&screen); }
void TerminalBackend::Restore() { Finish(nullptr); }

void TerminalBackend::Finish(const Screen* screen) {
  if (!active_) {
    backendExists = false;
    return;
  }
  active_ = false;
  std::string frame;
  if (tooSmall_) {
    // The notice stays: the hidden screen is not painted into a window it does not fit. The
    // shell's prompt comes on a line of its own.
    frame = "\r\n";
  } else if (screen != nullptr) {
    PaintInto(*screen, frame);
  }
  frame += stop_signals::kTerminalResetBytes;
  WriteAll(outFd_, frame, now_);  // nothing more can be done when it fails
  // At once rather than once the output has drained: a terminal that does not read would keep
  // the settings raw for ever. What was written has been through output processing already.
  tcsetattr(inFd_, TCSANOW, &saved_);
  stop_signals::ForgetTerminal();
  own_terminal::Forget();
  if (ownOutFd_ >= 0) close(ownOutFd_);
  ownOutFd_ = -1;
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
  const bool wasTooSmall = tooSmall_;
  tooSmall_ = columns_ < Screen::kColumns || rows_ < Screen::kRows;
  // Keys typed before the notice came are kept; those typed while it showed are not.
  if (tooSmall_ != wasTooSmall) TakeWaitingInput(!tooSmall_ ? Keys::kDrop : Keys::kKeep);
  // The terminal may have moved or cut what it showed: the next paint starts afresh.
  painter_.Invalidate();
  if (tooSmall_) WriteFrame(SmallTerminalNotice(columns_, rows_));
}

bool TerminalBackend::HandleSignals() {
  bool resized = stop_signals::TakeResized();
  if (stop_signals::TakeResumed()) {
    // Whoever stopped the program may have changed the settings and the screen meanwhile.
    tcsetattr(inFd_, TCSANOW, &raw_);
    WriteFrame(kStartBytes);
    resized = true;
  }
  if (resized) QuerySize();
  return resized;
}

void TerminalBackend::PaintInto(const Screen& screen, std::string& frame) {
  if (own_terminal::TakeWritten()) painter_.RepaintAfterClear();
  painter_.Paint(screen, frame);
}

void TerminalBackend::Paint(const Screen& screen) {
  std::string frame;
  PaintInto(screen, frame);
  if (frame.empty()) return;
  WriteFrame(frame);
  lastPaint_ = now_();
}

void TerminalBackend::Show(const Screen& screen, bool urgent) {
  // After a resize or a resumption the screen is painted at once.
  const bool afresh = HandleSignals();
  if (tooSmall_) return;
  if (!urgent && !afresh && now_() - lastPaint_ < kFrameInterval) return;
  Paint(screen);
}

KeyEvent TerminalBackend::WaitKey(const Screen& screen) {
  for (;;) {
    HandleSignals();
    if (tooSmall_) {
      WaitForTheWindow();
      if (stop_signals::Pending() != stop_signals::Kind::kNone) return KeyEvent{};
      continue;
    }
    Paint(screen);
    if (stop_signals::Pending() != stop_signals::Kind::kNone) return KeyEvent{};
    if (!keys_.empty()) {
      const KeyEvent key = keys_.front();
      keys_.pop_front();
      return key;
    }

    int timeout = -1;
    if (decoder_.Pending()) {
      timeout = std::max(0, KeyDecoder::kEscTimeoutMs - Milliseconds(now_() - lastByte_));
    }
    pollfd fds[2] = {{inFd_, POLLIN, 0}, {stop_signals::WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, timeout);
    if (ready < 0 && errno != EINTR) throw ProgramEnd{kTerminalGoneStatus, 0};
    if (ready == 0) {
      decoder_.Timeout(Milliseconds(now_() - lastByte_), decoded_);
    }
    const bool signalled = ready > 0 && (fds[1].revents & POLLIN) != 0;
    if (signalled) stop_signals::Drain();
    if (ready > 0 && fds[0].revents != 0) ReadInput();
    TakeDecoded(Keys::kKeep);
    if (!keys_.empty()) continue;
    if ((signalled || ready < 0) && stop_signals::Pending() != stop_signals::Kind::kNone) {
      return KeyEvent{};
    }
  }
}

void TerminalBackend::ReadInput() {
  unsigned char buffer[256];
  const ssize_t n = read(inFd_, buffer, sizeof buffer);
  if (n > 0) {
    lastByte_ = now_();
    for (ssize_t i = 0; i < n; ++i) decoder_.Add(buffer[i], decoded_);
    return;
  }
  if (n < 0 && (errno == EINTR || errno == EAGAIN)) return;
  // End of input, or EIO after a hang-up: the terminal has gone.
  throw ProgramEnd{kTerminalGoneStatus, 0};
}

void TerminalBackend::TakeDecoded(Keys keys) {
  if (keys == Keys::kKeep) {
    for (const KeyEvent& key : decoded_) {
      // A repaint of the terminal alone; the screens get the key as any other.
      if (key.code == kRepaintKey) painter_.Invalidate();
    }
    keys_.insert(keys_.end(), decoded_.begin(), decoded_.end());
  }
  decoded_.clear();
}

void TerminalBackend::TakeWaitingInput(Keys keys) {
  pollfd in{inFd_, POLLIN, 0};
  while (poll(&in, 1, 0) > 0 && in.revents != 0) {
    ReadInput();
    TakeDecoded(keys);
  }
}

void TerminalBackend::WaitForTheWindow() {
  // Keys are dropped; a hang-up shows as the end of the input.
  pollfd fds[2] = {{inFd_, POLLIN, 0}, {stop_signals::WakeFd(), POLLIN, 0}};
  const int ready = poll(fds, 2, -1);
  if (ready > 0 && (fds[1].revents & POLLIN) != 0) stop_signals::Drain();
  if (ready > 0 && fds[0].revents != 0) {
    ReadInput();
    TakeDecoded(Keys::kDrop);
  }
}

void TerminalBackend::WriteFrame(std::string_view frame) {
  switch (WriteAll(outFd_, frame, now_)) {
    case Written::kAll:
      return;
    case Written::kCut:
      // The terminal got part of a frame at most: the next paint starts afresh.
      painter_.Invalidate();
      return;
    case Written::kFailed:
      throw ProgramEnd{kTerminalGoneStatus, 0};
  }
}
