// A key press as the keyboard reports it, and the scan codes of the keys without a character
// that the program knows: what the key decoder makes and every screen reads.
#ifndef ZEM56_CONSOLE_KEY_EVENT_H_
#define ZEM56_CONSOLE_KEY_EVENT_H_

#include <cstdint>

// One key press: a character code, or code 0 and the scan code of a key without a character.
struct KeyEvent {
  std::uint8_t code = 0;
  std::uint8_t scan = 0;
};

// Scan codes of the keys without a character that the program knows.
namespace scan {
constexpr std::uint8_t kF1 = 59;  // F1..F10 are 59..68
constexpr std::uint8_t kHome = 71;
constexpr std::uint8_t kUp = 72;
constexpr std::uint8_t kPageUp = 73;
constexpr std::uint8_t kLeft = 75;
constexpr std::uint8_t kRight = 77;
constexpr std::uint8_t kEnd = 79;
constexpr std::uint8_t kDown = 80;
constexpr std::uint8_t kPageDown = 81;
constexpr std::uint8_t kInsert = 82;
constexpr std::uint8_t kDelete = 83;
// A key without a character that has no PC scan code of its own. It is none of the codes of
// Y, y, N or n, which a yes/no question would take as an answer.
constexpr std::uint8_t kUnknown = 255;
}  // namespace scan

#endif  // ZEM56_CONSOLE_KEY_EVENT_H_
