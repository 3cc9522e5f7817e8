// Names shown and typed, escapes and the code page on the way.
#include "text/name_text.h"

#include <cstdint>

#include "text/cp437.h"

namespace name_text {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

bool IsC0OrDel(std::uint8_t byte) { return byte < 0x20 || byte == 0x7F; }

// Whether a byte of a name is shown as an escape.
bool ShownEscaped(std::uint8_t byte, Encoding encoding) {
  return IsC0OrDel(byte) || (encoding == Encoding::kBytes && byte >= 0x80 && byte < 0xA0);
}

// The escape of a control character.
void AppendEscape(std::uint8_t byte, std::string& out) {
  switch (byte) {
    case '\t':
      out += "\\t";
      return;
    case '\n':
      out += "\\n";
      return;
    case '\r':
      out += "\\r";
      return;
    default:
      out += "\\x";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
  }
}

// Whether a backslash shown before the byte `next` would be read as the start of an escape.
bool StartsEscape(char next, Encoding encoding) {
  return next == 't' || next == 'n' || next == 'r' || next == 'x' || next == '\\' ||
         ShownEscaped(static_cast<std::uint8_t>(next), encoding);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The byte an escape at the start of text (a backslash first) stands for, and the escape's
// length; a length of 0 when no escape starts there.
struct Escape {
  std::uint8_t byte = 0;
  std::size_t length = 0;
};

Escape ReadEscape(std::string_view text) {
  if (text.size() < 2) return {};
  switch (text[1]) {
    case 't':
      return {'\t', 2};
    case 'n':
      return {'\n', 2};
    case 'r':
      return {'\r', 2};
    case '\\':
      return {'\\', 2};
    case 'x':
      if (text.size() >= 4 && HexValue(text[2]) >= 0 && HexValue(text[3]) >= 0) {
        return {static_cast<std::uint8_t>(HexValue(text[2]) * 16 + HexValue(text[3])), 4};
      }
      return {};
    default:
      return {};
  }
}

bool IsWildcard(char c) { return c == '*' || c == '?' || c == '[' || c == '\\'; }

}  // namespace

std::string Shown(std::string_view name, Encoding encoding) {
  std::string shown;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<std::uint8_t>(name[i]);
    if (ShownEscaped(byte, encoding)) {
      AppendEscape(byte, shown);
    } else if (byte == '\\' && i + 1 < name.size() && StartsEscape(name[i + 1], encoding)) {
      shown += "\\\\";
    } else if (byte >= 0x80 && encoding == Encoding::kUtf8) {
      shown += cp437::Utf8Glyph(byte);
    } else {
      shown += name[i];
    }
  }
  return shown;
}

std::optional<std::string> Typed(std::string_view text, bool pattern, Encoding encoding) {
  std::string bytes;
  while (!text.empty()) {
    if (text[0] == '\\') {
      const Escape escape = ReadEscape(text);
      if (escape.length == 0 || (pattern && escape.byte == '\\' && text[1] == '\\')) {
        // A backslash that starts no escape is itself; in a pattern it (or \\) quotes what
        // follows for fnmatch.
        const std::size_t kept = escape.length == 0 ? 1 : 2;
        bytes += text.substr(0, kept);
        text.remove_prefix(kept);
        continue;
      }
      if (pattern && IsWildcard(static_cast<char>(escape.byte))) bytes += '\\';
      bytes += static_cast<char>(escape.byte);
      text.remove_prefix(escape.length);
      continue;
    }
    const auto byte = static_cast<std::uint8_t>(text[0]);
    const file_names::Utf8Character character = file_names::DecodeUtf8(text);
    if (byte < 0x80 || encoding == Encoding::kBytes || character.length == 0) {
      bytes += text[0];
      text.remove_prefix(1);
      continue;
    }
    const std::uint8_t inCodePage = cp437::FromCodePoint(character.codePoint);
    if (inCodePage == 0) return std::nullopt;
    bytes += static_cast<char>(inCodePage);
    text.remove_prefix(character.length);
  }
  return bytes;
}

std::size_t TextLength(std::string_view text, Encoding encoding) {
  const auto byte = static_cast<std::uint8_t>(text[0]);
  if (IsC0OrDel(byte)) return 0;
  if (byte < 0x80) return 1;
  if (encoding == Encoding::kBytes) return byte < 0xA0 ? 0 : 1;
  const file_names::Utf8Character character = file_names::DecodeUtf8(text);
  return character.codePoint < 0xA0 ? 0 : character.length;
}

std::string OneLine(std::string_view text, Encoding encoding) {
  std::string line;
  while (!text.empty()) {
    const std::size_t length = TextLength(text, encoding);
    if (length == 0) {
      // A C1 control in UTF-8 is escaped byte by byte, as every byte that is no UTF-8.
      AppendEscape(static_cast<std::uint8_t>(text[0]), line);
      text.remove_prefix(1);
    } else {
      line += text.substr(0, length);
      text.remove_prefix(length);
    }
  }
  return line;
}

}  // namespace name_text
