// TerminalBackend: the console backend on a real terminal, through POSIX termios and a few
// ECMA-48 sequences.
//
// While it lives the terminal is in raw mode with autowrap off; keys are read and decoded,
// the screen model is painted by difference (and whole after Ctrl-L, a resize, a resumption
// and a clear that follows output written to the terminal through a file), signals become
// stop requests (stop_signals.h), and a window that is too small gets a notice in
// place of the grid, and the keys typed meanwhile are dropped. Writes to the terminal never
// block for good: a terminal that stops reading cannot keep a stop from being acted on.
// Restore (or the destructor) gives the terminal back as it was found, with what the
// program drew left on it and the cursor where the program's cursor stands. A crash signal
// restores the terminal with async-signal-safe calls before the process dies. Only one may
// exist at a time.
#ifndef ZEM56_CONSOLE_TERMINAL_H_
#define ZEM56_CONSOLE_TERMINAL_H_

#include <termios.h>

#include <chrono>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/painter.h"
#include "console/screen.h"
#include "stop/clock.h"

class TerminalBackend : public ConsoleBackend {
 public:
  // A non-urgent update this soon after the last paint waits for the next one.
  static constexpr std::chrono::milliseconds kFrameInterval{16};

  // True when standard input and standard output are both terminals.
  static bool StdioAreTerminals();

  // Takes over standard input and output, with glyphs as the locale allows. Throws
  // std::system_error when standard input is not a terminal.
  TerminalBackend();
  // The same on the given terminal descriptors (tests use a pseudo-terminal), the clock
  // pacing the frames, timing a lone Esc and a stopping write.
  TerminalBackend(int inFd, int outFd, bool utf8, Clock now = SteadyNow);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  KeyEvent WaitKey(const Screen& screen) override;
  void Show(const Screen& screen, bool urgent) override;

  // Paints the screen a last time (not into a window too small for it), then gives the
  // terminal back: colours reset, autowrap on, cursor visible and left at the screen's
  // cursor, the settings as they were found, the signal handlers as they were. Later calls
  // do nothing; it never throws.
  void Restore(const Screen& screen);
  // The same without the last paint.
  void Restore();

 private:
  void Start();
  void Finish(const Screen* screen);
  // Acts on a resize or a resumption since the last look; true when one came.
  bool HandleSignals();
  void QuerySize();
  void Paint(const Screen& screen);
  // Appends the painter's bytes for screen, told first of output files written to the terminal.
  void PaintInto(const Screen& screen, std::string& frame);
  // Reads what the terminal has sent and decodes it; throws ProgramEnd when it has gone.
  void ReadInput();
  enum class Keys { kKeep, kDrop };
  // Queues the keys decoded so far, or drops them.
  void TakeDecoded(Keys keys);
  // Reads what the terminal has sent already, without waiting.
  void TakeWaitingInput(Keys keys);
  // While the window is too small: sleeps until a signal arrives or a key (which is dropped);
  // throws ProgramEnd when the terminal has gone meanwhile.
  void WaitForTheWindow();
  // One write of a whole frame; throws ProgramEnd when the terminal has gone. A frame that the
  // terminal stopped taking during a stop is cut short, and the next paint
  // repaints everything.
  void WriteFrame(std::string_view frame);

  int inFd_;
  int outFd_;
  Clock now_;
  int ownOutFd_ = -1;  // the terminal opened for output by the backend itself
  bool active_ = false;
  termios saved_{};
  termios raw_{};
  Painter painter_;
  KeyDecoder decoder_;
  std::vector<KeyEvent> decoded_;
  std::deque<KeyEvent> keys_;
  int columns_ = Screen::kColumns;
  int rows_ = Screen::kRows;
  bool tooSmall_ = false;
  std::chrono::steady_clock::time_point lastByte_{};
  std::chrono::steady_clock::time_point lastPaint_{};
};

#endif  // ZEM56_CONSOLE_TERMINAL_H_
