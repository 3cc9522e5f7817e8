// Converting file names between the program's characters and the locale's encoding.
#include "text/file_names.h"

#include <cstdint>

#include "text/cp437.h"
#include "text/utf8_locale.h"

namespace file_names {

// Converts names between code page bytes and the locale's encoding. ToSystem puts the UTF-8 glyph
// in place of each byte from 128 up; FromSystem takes one character at a time through DecodeUtf8,
// looks its code point up in the code page, and gives up the whole name at the first failure. With
// kBytes both copy the name as it is. DecodeUtf8 reports failure as length 0, so a caller must
// test that before advancing by it.
Utf8Character DecodeUtf8(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = 0;
  char32_t codePoint = 0;
  // The least code point that needs this many bytes: C0 AF decodes to 0x2F, below 0x80, and is
  // refused after the loop.
  char32_t smallest = 0;
  if (lead >= 0xC0 && lead <= 0xDF) {
    length = 2;
    codePoint = lead & 0x1Fu;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    codePoint = lead & 0x0Fu;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    codePoint = lead & 0x07u;
    smallest = 0x10000;
  } else {
    return {};
  }
  if (text.size() < length) return {};
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0u) != 0x80u) return {};
    codePoint = (codePoint << 6) | (next & 0x3Fu);
  }
  // Overlong forms, the surrogates of UTF-16 and what lies beyond Unicode are no characters.
  if (codePoint < smallest || (codePoint >= 0xD800 && codePoint <= 0xDFFF) ||
      codePoint > 0x10FFFF) {
    return {};
  }
  return {codePoint, length};
}

Encoding LocaleEncoding() {
  // Worked out on the first call and kept, so a later change to the environment has no effect.
  static const Encoding encoding = EnvironmentLocaleIsUtf8() ? Encoding::kUtf8 : Encoding::kBytes;
  return encoding;
}

std::string ToSystem(std::string_view name, Encoding encoding) {
  if (encoding == Encoding::kBytes) return std::string(name);
  std::string system;
  for (const char c : name) {
    const auto byte = static_cast<std::uint8_t>(c);
    // ASCII is the same in both; so is DEL, whose glyph is never typed into a name.
    if (byte < 128) {
      system += c;
    } else {
      system += cp437::Utf8Glyph(byte);
    }
  }
  return system;
}

std::optional<std::string> FromSystem(std::string_view name, Encoding encoding) {
  if (encoding == Encoding::kBytes) return std::string(name);
  std::string program;
  while (!name.empty()) {
    if (static_cast<unsigned char>(name[0]) < 128) {
      program += name[0];
      name.remove_prefix(1);
      continue;
    }
    const Utf8Character decoded = DecodeUtf8(name);
    // 0 covers both failures without ambiguity, since a byte that is found is at least 128.
    const std::uint8_t byte = decoded.length == 0 ? 0 : cp437::FromCodePoint(decoded.codePoint);
    if (byte == 0) return std::nullopt;
    program += static_cast<char>(byte);
    name.remove_prefix(decoded.length);
  }
  return program;
}

}  // namespace file_names
