// Converting file names between the program's characters and the locale's encoding.
#include "text/file_names.h"

#include <cstdint>

#include "text/cp437.h"
#include "text/utf8_locale.h"

namespace file_names {
namespace {

// The code point of the UTF-8 character at the start of text and its length, or a length of 0
// when the bytes are not a character in its shortest form.
struct Decoded {
  char32_t codePoint = 0;
  std::size_t length = 0;
};

Decoded DecodeUtf8(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t length = 0;
  char32_t codePoint = 0;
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
  if (codePoint < smallest) return {};
  return {codePoint, length};
}

}  // namespace

Encoding LocaleEncoding() {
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
    const Decoded decoded = DecodeUtf8(name);
    const std::uint8_t byte = decoded.length == 0 ? 0 : cp437::FromCodePoint(decoded.codePoint);
    if (byte == 0) return std::nullopt;
    program += static_cast<char>(byte);
    name.remove_prefix(decoded.length);
  }
  return program;
}

std::size_t Utf8CharacterLength(std::string_view text) {
  return text.empty() ? 0 : DecodeUtf8(text).length;
}

}  // namespace file_names
