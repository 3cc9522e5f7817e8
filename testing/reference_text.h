// Plain models of the text-file reads and of line entry, written straight from the rules
// with none of the buffering of the real code, for the harnesses to compare against.
#ifndef ZEM56_TESTING_REFERENCE_TEXT_H_
#define ZEM56_TESTING_REFERENCE_TEXT_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"

// A text file opened for reading, over its bytes.
class ReferenceTextFile {
 public:
  // The file ends at its first Ctrl-Z.
  explicit ReferenceTextFile(std::string_view bytes) : text_(bytes.substr(0, bytes.find('\x1a'))) {}

  bool Eof() const { return at_ >= text_.size(); }

  // At most max characters, stopping before a CR.
  std::string ReadText(std::size_t max) {
    std::string out;
    while (out.size() < max && at_ < text_.size() && text_[at_] != '\r') out += text_[at_++];
    return out;
  }

  void SkipLine() {
    while (at_ < text_.size() && text_[at_] != '\r') ++at_;
    if (at_ < text_.size()) ++at_;
    if (at_ < text_.size() && text_[at_] == '\n') ++at_;
  }

  // The whole number read; no value for a text that is not an integer of 16 bits (106).
  std::optional<std::int16_t> ReadInt() {
    while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) <= 32) ++at_;
    std::string word;
    while (at_ < text_.size() && static_cast<unsigned char>(text_[at_]) > 32) {
      if (word.size() < 32) word += text_[at_];
      ++at_;
    }
    if (word.empty()) return 0;
    std::size_t i = word[0] == '-' || word[0] == '+' ? 1 : 0;
    if (i == word.size()) return std::nullopt;
    long value = 0;
    for (; i < word.size(); ++i) {
      if (word[i] < '0' || word[i] > '9') return std::nullopt;
      value = value * 10 + (word[i] - '0');
      if (value > 100000) return std::nullopt;
    }
    if (word[0] == '-') value = -value;
    if (value < -32768 || value > 32767) return std::nullopt;
    return static_cast<std::int16_t>(value);
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
};

// Line entry: the entries that a run of keys gives, each ended by Enter.
class ReferenceLineEntry {
 public:
  enum class End { kEnter, kOutOfKeys, kBreak };

  // Takes keys from `at` on up to and including the Enter that ends the entry.
  End Next(const std::vector<KeyEvent>& keys, std::size_t& at, std::string& entry) {
    entry.clear();
    while (at < keys.size()) {
      const KeyEvent key = keys[at++];
      if (key.code == 0) continue;
      switch (key.code) {
        case 3:
          return End::kBreak;
        case 13:
          previous_ = entry;
          return End::kEnter;
        case 8:
        case 19:
          if (!entry.empty()) entry.pop_back();
          break;
        case 27:
        case 1:
          entry.clear();
          break;
        case 4:
          if (entry.size() < previous_.size()) entry += previous_[entry.size()];
          break;
        case 6:
          if (entry.size() < previous_.size()) entry += previous_.substr(entry.size());
          break;
        default:
          if (key.code >= 32 && entry.size() < 126) entry += static_cast<char>(key.code);
          break;
      }
    }
    return End::kOutOfKeys;
  }

 private:
  std::string previous_;
};

#endif  // ZEM56_TESTING_REFERENCE_TEXT_H_
