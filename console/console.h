// Console: the screen model, the keyboard and the bell behind one set of operations.
//
// Every screen of the program talks to a Console. The backend behind it is either the real
// terminal or a script of keys for tests; both see the same Screen, so the write rules, line
// entry and the two-code keys live here, once.
#ifndef ZEM56_CONSOLE_CONSOLE_H_
#define ZEM56_CONSOLE_CONSOLE_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "console/key_event.h"
#include "console/screen.h"
#include "stop/stop_signals.h"
#include "text/short_string.h"

class ConsoleBackend {
 public:
  virtual ~ConsoleBackend() = default;
  // Shows the screen, then waits for the next key press. When input has ended for good it
  // throws ProgramEnd; when a signal cuts the wait short it may return a KeyEvent with code 0
  // and scan 0, which the console treats as "act on a pending stop and wait again".
  virtual KeyEvent WaitKey(const Screen& screen) = 0;
  // Shows what changed on the screen since it was last shown (and sounds new bells). When
  // `urgent` is false the backend may put off an update that follows the last one too soon.
  virtual void Show(const Screen& screen, bool urgent) = 0;
};

class Console : public stop_signals::StopCheck {
 public:
  explicit Console(ConsoleBackend& backend);

  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  void ClearScreen();
  void ClearToEndOfLine();
  void GotoXY(int column, int row);
  int WhereX() const { return screen_.WhereX(); }
  int WhereY() const { return screen_.WhereY(); }
  void SetForeground(int colour);
  void SetBackground(int colour);

  // Writes at the cursor in the current colours, padded on the left to `width`.
  void Write(std::string_view text, int width = 0);
  void WriteChar(char c, int width = 0);
  void WriteInt(long value, int width = 0);
  void WriteReal(double value, int width, int decimals);
  void WriteLn();

  // One key code without echo; a key without a character gives 0, and the next read its scan
  // code. Ctrl-C (code 3) is Ctrl-Break.
  std::uint8_t ReadKey();

  // Line entry: echoes what is typed and gives back the whole entry (at most 126 characters)
  // after Enter, which writes a line end. A scan code waiting from ReadKey is dropped.
  std::string ReadLine();
  // Line entry keeping at most the first N characters.
  template <std::size_t N>
  void ReadLine(ShortString<N>& out) {
    out = ReadLine();
  }

  // Acts on a pending stop request and lets the backend show a deferred update.
  void CheckStop() override;
  // Shows the screen now.
  void Flush();

 private:
  void ActOnStop();
  KeyEvent NextEvent();
  void Echo(std::string_view bytes);

  ConsoleBackend& backend_;
  Screen screen_;
  bool scanPending_ = false;
  std::uint8_t pendingScan_ = 0;
  std::string previousEntry_;  // for Ctrl-D and Ctrl-F
};

#endif  // ZEM56_CONSOLE_CONSOLE_H_
