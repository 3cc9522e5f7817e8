// ScriptedBackend: the console backend of the tests. Key codes go in from a script; the
// screen, the cursor and the bells are read back from the Console's Screen.
#ifndef ZEM56_CONSOLE_SCRIPTED_BACKEND_H_
#define ZEM56_CONSOLE_SCRIPTED_BACKEND_H_

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "console/console.h"

// Thrown when the program waits for a key and the script has none left, so that a test
// that runs out of keys fails instead of hanging.
struct ScriptExhausted {};

class ScriptedBackend : public ConsoleBackend {
 public:
  // Queues one key code per character of text.
  ScriptedBackend& Type(std::string_view text);
  // Queues one key with a character code.
  ScriptedBackend& Code(std::uint8_t code);
  // Queues a key without a character: code 0, then its scan code.
  ScriptedBackend& Scan(std::uint8_t scan);
  ScriptedBackend& Enter() { return Code(13); }
  ScriptedBackend& Esc() { return Code(27); }

  // Called with the screen each time the program waits for a key, before the key is taken.
  void OnWait(std::function<void(const Screen&)> hook) { onWait_ = std::move(hook); }

  std::size_t remaining() const { return keys_.size(); }
  long waits() const { return waits_; }

  KeyEvent WaitKey(const Screen& screen) override;
  void Show(const Screen&, bool) override {}

 private:
  std::deque<KeyEvent> keys_;
  std::function<void(const Screen&)> onWait_;
  long waits_ = 0;
};

#endif  // ZEM56_CONSOLE_SCRIPTED_BACKEND_H_
