// The console operations over the screen model and a backend.
#include "console/console.h"

#include "stop/run_time_error.h"
#include "text/format.h"

namespace {

// The longest entry ReadLine takes: further typed characters are ignored, and recall cannot pass
// it, since it copies from an earlier entry held to the same limit.
constexpr std::size_t kMaxEntry = 126;
constexpr std::uint8_t kCtrlA = 1;
constexpr std::uint8_t kCtrlC = 3;
constexpr std::uint8_t kCtrlD = 4;
constexpr std::uint8_t kCtrlF = 6;
constexpr std::uint8_t kBackspace = 8;
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kCtrlS = 19;
constexpr std::uint8_t kEsc = 27;

}  // namespace

Console::Console(ConsoleBackend& backend) : backend_(backend) {}

// Returns only when no stop is pending, otherwise leaves by throwing ProgramEnd. A break is
// cleared first, or the next console call would find it still pending and throw again.
void Console::ActOnStop() {
  switch (stop_signals::Pending()) {
    case stop_signals::Kind::kNone:
      return;
    case stop_signals::Kind::kBreak:
      stop_signals::Clear();
      stop_signals::BeginStop();
      screen_.Write("^C");
      screen_.NewLine();
      backend_.Show(screen_, true);
      throw ProgramEnd{255, 0};
    case stop_signals::Kind::kHangUp:
    case stop_signals::Kind::kTerminate: {
      stop_signals::BeginStop();
      const int signal = stop_signals::PendingSignal();
      // The status is 128 plus the signal's number: SIGTERM, 15, gives 143.
      throw ProgramEnd{128 + signal, signal};
    }
  }
}

void Console::ClearScreen() {
  ActOnStop();
  screen_.Clear();
}

void Console::ClearToEndOfLine() {
  ActOnStop();
  screen_.ClearToEndOfLine();
}

void Console::GotoXY(int column, int row) {
  ActOnStop();
  screen_.GotoXY(column, row);
}

void Console::SetForeground(int colour) { screen_.SetForeground(colour); }
void Console::SetBackground(int colour) { screen_.SetBackground(colour); }

// Pads on the left: "abc" with width 5 is written after two blanks. Text longer than width is
// written whole, and the test for width > 0 keeps a negative width from becoming a huge size in
// the cast.
void Console::Write(std::string_view text, int width) {
  ActOnStop();
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    screen_.Write(std::string(static_cast<std::size_t>(width) - text.size(), ' '));
  }
  screen_.Write(text);
}

void Console::WriteChar(char c, int width) { Write(std::string_view(&c, 1), width); }

void Console::WriteInt(long value, int width) { Write(format::Int(value, width)); }

void Console::WriteReal(double value, int width, int decimals) {
  Write(format::Real(value, width, decimals));
}

void Console::WriteLn() {
  ActOnStop();
  screen_.NewLine();
}

KeyEvent Console::NextEvent() {
  for (;;) {
    ActOnStop();
    const KeyEvent event = backend_.WaitKey(screen_);
    ActOnStop();
    if (event.code == 0 && event.scan == 0) continue;  // a signal woke the wait
    // A typed Ctrl-C becomes a break request, so it ends the program the same way as a break
    // signal.
    if (event.code == kCtrlC) {
      stop_signals::Request(stop_signals::Kind::kBreak);
      ActOnStop();
    }
    return event;
  }
}

// A key without a character takes two calls: the first gives 0, the next its scan code, without
// waiting for a key.
std::uint8_t Console::ReadKey() {
  ActOnStop();
  if (scanPending_) {
    scanPending_ = false;
    return pendingScan_;
  }
  const KeyEvent event = NextEvent();
  if (event.code == 0) {
    scanPending_ = true;
    pendingScan_ = event.scan;
  }
  return event.code;
}

void Console::Echo(std::string_view bytes) { screen_.Write(bytes); }

std::string Console::ReadLine() {
  ActOnStop();
  // Drops a scan code that ReadKey still owes, so that it does not turn up after this entry.
  scanPending_ = false;
  std::string entry;
  auto add = [&](char c) {
    entry.push_back(c);
    Echo(std::string_view(&c, 1));
  };
  auto removeLast = [&] {
    entry.pop_back();
    Echo("\b \b");
  };
  for (;;) {
    const KeyEvent event = NextEvent();
    const std::uint8_t code = event.code;
    if (code == 0) continue;  // keys without a character mean nothing here
    if (code == kEnter) {
      screen_.NewLine();
      // An empty entry replaces the previous one too, leaving Ctrl-D and Ctrl-F nothing to recall.
      previousEntry_ = entry;
      return entry;
    }
    if (code == kBackspace || code == kCtrlS) {
      if (!entry.empty()) removeLast();
    } else if (code == kEsc || code == kCtrlA) {
      while (!entry.empty()) removeLast();
    } else if (code == kCtrlD) {
      // Recall goes by position, not by match: after "1990", typing 2 and then Ctrl-D gives "29",
      // and Ctrl-F completes it to "2990".
      if (entry.size() < previousEntry_.size()) add(previousEntry_[entry.size()]);
    } else if (code == kCtrlF) {
      while (entry.size() < previousEntry_.size()) add(previousEntry_[entry.size()]);
    } else if (code >= 32 && entry.size() < kMaxEntry) {
      add(static_cast<char>(code));
    }
  }
}

// Lets a caller that neither writes nor reads keys still act on a pending stop.
void Console::CheckStop() {
  ActOnStop();
  backend_.Show(screen_, false);
}

void Console::Flush() { backend_.Show(screen_, true); }
