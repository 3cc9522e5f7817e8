// KeyDecoder: the bytes a terminal sends for key presses, turned into the keyboard's codes.
//
// A push parser with the time passed in: bytes go in one at a time as they arrive, and the
// caller says how long input has been idle, so a lone Esc is told from the start of a key
// sequence without a clock of its own. A key without a character comes out as code 0 and its
// scan code; the sequences that mean such keys are one table in key_decoder.cpp. A complete
// sequence the table does not know, and an Alt key without a PC scan code, comes out as
// scan::kUnknown, so it still ends a wait for any key but never shows up as stray characters.
#ifndef ZEM56_CONSOLE_KEY_DECODER_H_
#define ZEM56_CONSOLE_KEY_DECODER_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key_event.h"

class KeyDecoder {
 public:
  // How long input must be idle after an Esc before it counts as the Esc key.
  static constexpr int kEscTimeoutMs = 50;

  // `utf8`: the terminal sends characters beyond ASCII as UTF-8; otherwise as Latin-1 bytes.
  // Either way a character comes out as its code page 437 byte, or not at all when the code
  // page has none.
  explicit KeyDecoder(bool utf8 = true) : utf8_(utf8) {}

  // Takes the next byte from the terminal; appends the keys it completes to out.
  void Add(std::uint8_t byte, std::vector<KeyEvent>& out);
  // Tells the decoder that no byte has come for idleMs: a waiting Esc becomes the Esc key once
  // that reaches kEscTimeoutMs, and an unfinished sequence is dropped.
  void Timeout(int idleMs, std::vector<KeyEvent>& out);
  // True while an Esc or a key sequence waits for more bytes or for the time-out.
  bool Pending() const;

 private:
  enum class State { kGround, kEsc, kCsi, kSs3, kLinuxKey, kUtf8 };

  void Ground(std::uint8_t byte, std::vector<KeyEvent>& out);
  void AfterEsc(std::uint8_t byte, std::vector<KeyEvent>& out);
  void InSequence(std::uint8_t byte, std::vector<KeyEvent>& out);
  void InUtf8(std::uint8_t byte, std::vector<KeyEvent>& out);
  // Starts a UTF-8 character at its lead byte; false when the byte cannot lead one.
  bool StartUtf8(std::uint8_t lead);
  void Append(std::uint8_t byte);
  void FinishSequence(std::vector<KeyEvent>& out);
  void Emit(char32_t codePoint, std::vector<KeyEvent>& out);

  bool utf8_;
  State state_ = State::kGround;

  // The escape sequence so far, without its Esc; the rest is dropped once it is full.
  static constexpr std::size_t kMaxSequence = 16;
  char sequence_[kMaxSequence] = {};
  std::size_t sequenceLength_ = 0;
  bool sequenceOverflow_ = false;

  // The UTF-8 character so far.
  char32_t codePoint_ = 0;
  int continuationsLeft_ = 0;
  std::uint8_t nextMin_ = 0x80;  // the range the next continuation byte must lie in
  std::uint8_t nextMax_ = 0xBF;
  bool dropCharacter_ = false;  // it follows an Esc: an Alt key, already given as a key
};

#endif  // ZEM56_CONSOLE_KEY_DECODER_H_
