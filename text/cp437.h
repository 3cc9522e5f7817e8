// Code page 437: how a cell's byte looks on a PC text screen, and the way back from a typed
// character to that byte.
//
// The terminal shows each byte as its PC glyph through UTF-8 when it can, or as a plain ASCII
// stand-in when it cannot. Files are never translated; only the screen and the keyboard are.
#ifndef ZEM56_TEXT_CP437_H_
#define ZEM56_TEXT_CP437_H_

#include <cstdint>
#include <string_view>

namespace cp437 {

// The Unicode code point of the glyph of `byte` (0 shows as a blank).
char32_t CodePoint(std::uint8_t byte);

// The glyph of `byte` as UTF-8: one to three bytes.
std::string_view Utf8Glyph(std::uint8_t byte);

// A printable ASCII character that stands in for `byte` on a terminal without UTF-8: printable
// ASCII is itself, an accented letter its base letter, a line or corner '-', '|' or '+', and
// anything without a fair likeness '?'.
char AsciiStandIn(std::uint8_t byte);

// The byte in 128..255 whose glyph is `codePoint`, or 0 when there is none. Printable ASCII
// needs no lookup; the glyphs of the control bytes are not typed, so they are not found.
std::uint8_t FromCodePoint(char32_t codePoint);

}  // namespace cp437

#endif  // ZEM56_TEXT_CP437_H_
