// The key sequences of current terminals and the parser that matches them.
#include "console/key_decoder.h"

#include <cstring>
#include <string_view>

#include "text/cp437.h"

namespace {

constexpr std::uint8_t kEsc = 0x1B;
constexpr std::uint8_t kDel = 0x7F;
constexpr std::uint8_t kBackspace = 8;

struct KeySequence {
  const char* bytes;
  std::uint8_t scan;
};

// Every sequence is written as the decoder sees it once modifier parameters are dropped:
// "ESC[1;5A" is matched as "ESC[A", and "ESC[5;5~" as "ESC[5~".
constexpr KeySequence kKeySequences[] = {
    // Cursor keys, Home and End: CSI (normal mode) and SS3 (application mode).
    {"\x1b[A", scan::kUp},
    {"\x1b[B", scan::kDown},
    {"\x1b[C", scan::kRight},
    {"\x1b[D", scan::kLeft},
    {"\x1b[H", scan::kHome},
    {"\x1b[F", scan::kEnd},
    {"\x1bOA", scan::kUp},
    {"\x1bOB", scan::kDown},
    {"\x1bOC", scan::kRight},
    {"\x1bOD", scan::kLeft},
    {"\x1bOH", scan::kHome},
    {"\x1bOF", scan::kEnd},
    // The editing keypad (VT220, rxvt and the Linux console).
    {"\x1b[1~", scan::kHome},
    {"\x1b[7~", scan::kHome},
    {"\x1b[4~", scan::kEnd},
    {"\x1b[8~", scan::kEnd},
    {"\x1b[2~", scan::kInsert},
    {"\x1b[3~", scan::kDelete},
    {"\x1b[5~", scan::kPageUp},
    {"\x1b[6~", scan::kPageDown},
    // F1..F4: SS3 (xterm), CSI with a modifier (xterm, "ESC[1;2P"), numbered (VT220, rxvt).
    {"\x1bOP", scan::kF1},
    {"\x1bOQ", scan::kF1 + 1},
    {"\x1bOR", scan::kF1 + 2},
    {"\x1bOS", scan::kF1 + 3},
    {"\x1b[P", scan::kF1},
    {"\x1b[Q", scan::kF1 + 1},
    {"\x1b[R", scan::kF1 + 2},
    {"\x1b[S", scan::kF1 + 3},
    {"\x1b[11~", scan::kF1},
    {"\x1b[12~", scan::kF1 + 1},
    {"\x1b[13~", scan::kF1 + 2},
    {"\x1b[14~", scan::kF1 + 3},
    // F1..F5 of the Linux console.
    {"\x1b[[A", scan::kF1},
    {"\x1b[[B", scan::kF1 + 1},
    {"\x1b[[C", scan::kF1 + 2},
    {"\x1b[[D", scan::kF1 + 3},
    {"\x1b[[E", scan::kF1 + 4},
    // F5..F10 everywhere else (the numbering skips 16).
    {"\x1b[15~", scan::kF1 + 4},
    {"\x1b[17~", scan::kF1 + 5},
    {"\x1b[18~", scan::kF1 + 6},
    {"\x1b[19~", scan::kF1 + 7},
    {"\x1b[20~", scan::kF1 + 8},
    {"\x1b[21~", scan::kF1 + 9},
    // Keys with a PC scan code that no screen here uses; they still end "Press any key.".
    {"\x1b[23~", 133},  // F11
    {"\x1b[24~", 134},  // F12
    {"\x1b[Z", 15},     // Shift-Tab
    {"\x1b[E", 76},     // keypad 5
    {"\x1b[G", 76},
    {"\x1bOE", 76},
};

// The PC scan codes of the Alt keys, for the keys of the main block that have one.
std::uint8_t AltScan(std::uint8_t key) {
  static constexpr const char* kRows[] = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
  static constexpr std::uint8_t kRowStart[] = {16, 30, 44};
  const auto lower = static_cast<std::uint8_t>(key >= 'A' && key <= 'Z' ? key + 32 : key);
  for (int row = 0; row < 3; ++row) {
    if (const char* at = std::strchr(kRows[row], lower); at != nullptr && lower != 0) {
      return static_cast<std::uint8_t>(kRowStart[row] + (at - kRows[row]));
    }
  }
  if (lower >= '1' && lower <= '9') return static_cast<std::uint8_t>(120 + (lower - '1'));
  if (lower == '0') return 129;
  if (lower == '-') return 130;
  if (lower == '=') return 131;
  return scan::kUnknown;
}

bool IsFinal(std::uint8_t byte) { return byte >= 0x40 && byte <= 0x7E; }
bool IsParameterOrIntermediate(std::uint8_t byte) { return byte >= 0x20 && byte <= 0x3F; }

}  // namespace

void KeyDecoder::Add(std::uint8_t byte, std::vector<KeyEvent>& out) {
  switch (state_) {
    case State::kGround:
      Ground(byte, out);
      return;
    case State::kEsc:
      AfterEsc(byte, out);
      return;
    case State::kCsi:
    case State::kSs3:
    case State::kLinuxKey:
      InSequence(byte, out);
      return;
    case State::kUtf8:
      InUtf8(byte, out);
      return;
  }
}

void KeyDecoder::Timeout(int idleMs, std::vector<KeyEvent>& out) {
  if (idleMs < kEscTimeoutMs) return;
  if (state_ == State::kEsc) out.push_back(KeyEvent{kEsc, 0});
  // An unfinished sequence is most likely an Alt key whose second byte looked like a
  // sequence introducer (Alt+[ or Alt+O); like every Alt key it means nothing here.
  if (Pending()) state_ = State::kGround;
}

bool KeyDecoder::Pending() const {
  return state_ == State::kEsc || state_ == State::kCsi || state_ == State::kSs3 ||
         state_ == State::kLinuxKey;
}

void KeyDecoder::Ground(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (byte == kEsc) {
    state_ = State::kEsc;
  } else if (byte == kDel) {
    out.push_back(KeyEvent{kBackspace, 0});
  } else if (byte == 0) {
    out.push_back(KeyEvent{0, 3});  // Ctrl-@, as the PC keyboard reports it
  } else if (byte < 0x80) {
    out.push_back(KeyEvent{byte, 0});
  } else if (!utf8_) {
    Emit(byte, out);  // Latin-1: the byte is the code point
  } else if (StartUtf8(byte)) {
    dropCharacter_ = false;
    state_ = State::kUtf8;
  }
}

void KeyDecoder::AfterEsc(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (byte == '[' || byte == 'O') {
    state_ = byte == '[' ? State::kCsi : State::kSs3;
    sequence_[0] = static_cast<char>(byte);
    sequenceLength_ = 1;
    sequenceOverflow_ = false;
  } else if (byte == kEsc) {
    out.push_back(KeyEvent{kEsc, 0});  // the first Esc stands alone; the second may start more
  } else if (byte >= 0x20 && byte <= kDel) {
    state_ = State::kGround;  // Alt with a key: a key without a character
    out.push_back(KeyEvent{0, AltScan(byte)});
  } else if (byte >= 0x80) {
    state_ = State::kGround;
    out.push_back(KeyEvent{0, scan::kUnknown});
    if (utf8_ && StartUtf8(byte)) {
      dropCharacter_ = true;  // the rest of the Alt key's character
      state_ = State::kUtf8;
    }
  } else {
    out.push_back(KeyEvent{kEsc, 0});
    state_ = State::kGround;
    Ground(byte, out);
  }
}

void KeyDecoder::InSequence(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (state_ == State::kCsi && sequenceLength_ == 1 && byte == '[') {
    Append(byte);  // "ESC[[" and one letter: an F key of the Linux console
    state_ = State::kLinuxKey;
    return;
  }
  const bool final = IsFinal(byte);
  if (final || (state_ != State::kLinuxKey && IsParameterOrIntermediate(byte))) {
    Append(byte);
    if (final) {
      FinishSequence(out);
      state_ = State::kGround;
    }
    return;
  }
  // Anything else cuts the sequence short: what came so far is dropped, the byte counts anew.
  state_ = State::kGround;
  Add(byte, out);
}

void KeyDecoder::Append(std::uint8_t byte) {
  if (sequenceLength_ < kMaxSequence) {
    sequence_[sequenceLength_++] = static_cast<char>(byte);
  } else {
    sequenceOverflow_ = true;
  }
}

void KeyDecoder::FinishSequence(std::vector<KeyEvent>& out) {
  if (sequenceOverflow_) return;
  const std::string_view seq(sequence_, sequenceLength_);
  const char final = seq.back();
  char canonical[kMaxSequence + 1];
  std::size_t n = 0;
  canonical[n++] = static_cast<char>(kEsc);
  if (seq[0] == 'O') {
    canonical[n++] = 'O';  // SS3 parameters are modifiers only
  } else if (seq.size() >= 2 && seq[1] == '[') {
    canonical[n++] = '[';
    canonical[n++] = '[';
  } else {
    canonical[n++] = '[';
    // Only the first parameter names the key; the ones after it are modifiers. A letter key
    // carries a 1 in front of its modifier ("ESC[1;5A"), which names nothing.
    std::string_view first = seq.substr(1, seq.size() - 2);
    first = first.substr(0, first.find(';'));
    if (!(final != '~' && first == "1")) {
      std::memcpy(canonical + n, first.data(), first.size());
      n += first.size();
    }
  }
  canonical[n++] = final;
  const std::string_view key(canonical, n);
  for (const KeySequence& entry : kKeySequences) {
    if (key == entry.bytes) {
      out.push_back(KeyEvent{0, entry.scan});
      return;
    }
  }
  // A key this table does not know is still a key: it ends a wait for any key.
  out.push_back(KeyEvent{0, scan::kUnknown});
}

bool KeyDecoder::StartUtf8(std::uint8_t lead) {
  nextMin_ = 0x80;
  nextMax_ = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    codePoint_ = lead & 0x1Fu;
    continuationsLeft_ = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    codePoint_ = lead & 0x0Fu;
    continuationsLeft_ = 2;
    if (lead == 0xE0) nextMin_ = 0xA0;  // no overlong forms
    if (lead == 0xED) nextMax_ = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    codePoint_ = lead & 0x07u;
    continuationsLeft_ = 3;
    if (lead == 0xF0) nextMin_ = 0x90;
    if (lead == 0xF4) nextMax_ = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return false;
  }
  return true;
}

void KeyDecoder::InUtf8(std::uint8_t byte, std::vector<KeyEvent>& out) {
  if (byte < nextMin_ || byte > nextMax_) {
    state_ = State::kGround;  // a broken character is dropped; the byte counts anew
    Add(byte, out);
    return;
  }
  codePoint_ = (codePoint_ << 6) | (byte & 0x3Fu);
  nextMin_ = 0x80;
  nextMax_ = 0xBF;
  if (--continuationsLeft_ > 0) return;
  state_ = State::kGround;
  if (!dropCharacter_) Emit(codePoint_, out);
}

void KeyDecoder::Emit(char32_t codePoint, std::vector<KeyEvent>& out) {
  const std::uint8_t byte = cp437::FromCodePoint(codePoint);
  if (byte != 0) out.push_back(KeyEvent{byte, 0});
}
