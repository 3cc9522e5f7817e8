// ShortString<N>: a counted text that never holds more than N characters.
//
// Every store, join and piece keeps at most N characters, so the many "at most N" limits of
// the program's records cannot be forgotten at a call site. Characters are raw bytes; a
// comparison is exact (same length, same bytes, case matters).
#ifndef ZEM56_TEXT_SHORT_STRING_H_
#define ZEM56_TEXT_SHORT_STRING_H_

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <ostream>
#include <string>
#include <string_view>

template <std::size_t N>
class ShortString {
  static_assert(N >= 1 && N <= 255, "a short string holds 1 to 255 characters");

 public:
  static constexpr std::size_t kCapacity = N;

  ShortString() = default;
  ShortString(std::string_view text) { Assign(text); }  // NOLINT: implicit by design
  ShortString(const char* text) : ShortString(std::string_view(text)) {}  // NOLINT
  template <std::size_t M>
  ShortString(const ShortString<M>& other) : ShortString(other.view()) {}  // NOLINT

  ShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  template <std::size_t M>
  ShortString& operator=(const ShortString<M>& other) {
    return *this = other.view();
  }

  // Keeps the first N characters of text.
  void Assign(std::string_view text) {
    length_ = std::min(text.size(), N);
    if (length_ > 0)
      std::memmove(chars_.data(), text.data(), length_);  // text may be a piece of *this
  }

  // Appends as much of text as still fits.
  void Append(std::string_view text) {
    const std::size_t take = std::min(text.size(), N - length_);
    if (take > 0) std::memcpy(chars_.data() + length_, text.data(), take);
    length_ += take;
  }
  void Append(char c) {
    if (length_ < N) chars_[length_++] = c;
  }
  ShortString& operator+=(std::string_view text) {
    Append(text);
    return *this;
  }
  ShortString& operator+=(char c) {
    Append(c);
    return *this;
  }

  void Clear() { length_ = 0; }

  // The count characters from the 1-based position p: p below 1 counts as 1, and nothing is
  // taken when p lies past the end or count is negative.
  ShortString Piece(long p, long count) const {
    if (p < 1) p = 1;
    if (count <= 0 || p > static_cast<long>(length_)) return ShortString();
    const auto start = static_cast<std::size_t>(p - 1);
    return ShortString(view().substr(start, static_cast<std::size_t>(count)));
  }

  std::size_t size() const { return length_; }
  bool empty() const { return length_ == 0; }
  char operator[](std::size_t i) const { return chars_[i]; }
  const char* data() const { return chars_.data(); }
  std::string_view view() const { return std::string_view(chars_.data(), length_); }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const { return view(); }  // NOLINT: implicit by design

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend bool operator!=(const ShortString& a, std::string_view b) { return a.view() != b; }
  friend bool operator==(std::string_view a, const ShortString& b) { return a == b.view(); }
  friend bool operator!=(std::string_view a, const ShortString& b) { return a != b.view(); }
  friend bool operator==(const ShortString& a, const char* b) { return a.view() == b; }
  friend bool operator!=(const ShortString& a, const char* b) { return a.view() != b; }
  friend bool operator==(const char* a, const ShortString& b) { return a == b.view(); }
  friend bool operator!=(const char* a, const ShortString& b) { return a != b.view(); }
  friend bool operator==(const std::string& a, const ShortString& b) { return a == b.view(); }
  friend bool operator==(const ShortString& a, const std::string& b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const ShortString& s) {
    return out << s.view();
  }
  template <std::size_t M>
  friend bool operator==(const ShortString& a, const ShortString<M>& b) {
    return a.view() == b.view();
  }
  template <std::size_t M>
  friend bool operator!=(const ShortString& a, const ShortString<M>& b) {
    return a.view() != b.view();
  }

 private:
  std::array<char, N> chars_{};
  std::size_t length_ = 0;
};

#endif  // ZEM56_TEXT_SHORT_STRING_H_
