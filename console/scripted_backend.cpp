// The scripted console backend of the tests.
#include "console/scripted_backend.h"

// Plays scripted keys to a program that waits for input: the queueing calls append and return the
// backend for chaining, and WaitKey takes from the front.
ScriptedBackend& ScriptedBackend::Type(std::string_view text) {
  for (char c : text) Code(static_cast<std::uint8_t>(c));
  return *this;
}

ScriptedBackend& ScriptedBackend::Code(std::uint8_t code) {
  keys_.push_back(KeyEvent{code, 0});
  return *this;
}

ScriptedBackend& ScriptedBackend::Scan(std::uint8_t scan) {
  keys_.push_back(KeyEvent{0, scan});
  return *this;
}

KeyEvent ScriptedBackend::WaitKey(const Screen& screen) {
  ++waits_;
  // Runs before the empty check, so keys the hook queues can still serve this wait.
  if (onWait_) onWait_(screen);
  if (keys_.empty()) throw ScriptExhausted{};
  const KeyEvent key = keys_.front();
  keys_.pop_front();
  return key;
}
