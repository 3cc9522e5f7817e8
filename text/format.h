// Field-width formatting shared by the console and the text files.
//
// A text, a character, a whole number or a real number written with width w is padded with
// blanks on the left up to w; w = 0 (or less) writes as few characters as needed.
#ifndef ZEM56_TEXT_FORMAT_H_
#define ZEM56_TEXT_FORMAT_H_

#include <cstdint>
#include <string>
#include <string_view>

// The most blanks one run of blanks holds.
constexpr std::int16_t kMostSpaces = 80;

// A text of count blanks, kMostSpaces at most; empty for 0 or less. It is a piece from the
// start of one fixed run of kMostSpaces blanks, so it costs no copy, lives as long as the
// program, and kMostSpaces characters may be copied from its start whatever its length.
inline std::string_view Spaces(std::int16_t count) {
  static constexpr char kBlanks[kMostSpaces + 1] =
      "                                                                                ";
  static_assert(sizeof kBlanks == kMostSpaces + 1);
  const std::int16_t length = count <= 0 ? 0 : count < kMostSpaces ? count : kMostSpaces;
  return std::string_view(kBlanks, static_cast<std::size_t>(length));
}

namespace format {

// Appends (width - length) blanks when positive, then text.
void AppendText(std::string& out, std::string_view text, int width);

// Appends (width - 1) blanks when positive, then c.
void AppendChar(std::string& out, char c, int width);

// Decimal digits with a minus sign when negative, blanks on the left up to width.
void AppendInt(std::string& out, long value, int width);

// Fixed notation with `decimals` digits after the point (no point for 0); the last digit is
// rounded to the nearer value, a half going away from zero.
void AppendReal(std::string& out, double value, int width, int decimals);

std::string Int(long value, int width = 0);
// Decimal digits in groups of three from the right, separated by commas: 6,750, -12,345.
std::string Grouped(long value);
std::string Real(double value, int width, int decimals);

}  // namespace format

#endif  // ZEM56_TEXT_FORMAT_H_
