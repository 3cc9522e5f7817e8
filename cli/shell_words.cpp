// Quoting words for a POSIX shell.
#include "cli/shell_words.h"

#include <cstdint>

#include "text/name_text.h"

namespace {

bool StandsBare(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  for (const char safe : std::string_view("_@%+=:,./-")) {
    if (c == safe) return true;
  }
  return false;
}

// How many bytes at the start of text the terminal shows as one character: 0 for a byte that
// is no text (a control character, a C1 control, a byte that is no character of the encoding;
// outside a UTF-8 locale every byte beyond ASCII, which the locale may lack).
std::size_t TextLength(std::string_view text, file_names::Encoding encoding) {
  if (encoding != file_names::Encoding::kUtf8 && static_cast<std::uint8_t>(text[0]) >= 0x80) {
    return 0;
  }
  return name_text::TextLength(text, encoding);
}

std::string Octal(std::uint8_t byte) {
  std::string digits = "\\";
  for (int shift = 6; shift >= 0; shift -= 3)
    digits += static_cast<char>('0' + ((byte >> shift) & 7));
  return digits;
}

// The word as printf's format: the bytes that are no text, the apostrophe (which would close
// the format's quotes) and a dash at the start (which printf would take as an option) in
// octal, a backslash and a per cent sign doubled, every other character as it is.
std::string PrintfWord(std::string_view word, file_names::Encoding encoding) {
  std::string format = "\"$(printf '";
  for (bool first = true; !word.empty(); first = false) {
    const std::size_t length = TextLength(word, encoding);
    const char c = word[0];
    if (length == 0 || c == '\'' || (first && c == '-')) {
      format += Octal(static_cast<std::uint8_t>(c));
    } else if (c == '\\' || c == '%') {
      format += std::string(2, c);
    } else {
      format += word.substr(0, length);
    }
    word.remove_prefix(length == 0 ? 1 : length);
  }
  return format + "')\"";
}

}  // namespace

std::optional<std::string> ShellWord(std::string_view word, file_names::Encoding encoding) {
  if (word.empty()) return "''";
  if (word.find('\0') != std::string_view::npos || word.back() == '\n') return std::nullopt;
  bool bare = true;
  bool text = true;
  for (std::string_view rest = word; !rest.empty();) {
    const std::size_t length = TextLength(rest, encoding);
    bare = bare && StandsBare(rest[0]);
    text = text && length > 0;
    rest.remove_prefix(length == 0 ? 1 : length);
  }
  if (bare) return std::string(word);
  if (!text) return PrintfWord(word, encoding);

  std::string quoted;
  bool inQuotes = false;
  for (const char c : word) {
    if (c == '\'') {
      if (inQuotes) quoted += '\'';
      quoted += "\\'";
      inQuotes = false;
    } else {
      if (!inQuotes) quoted += '\'';
      quoted += c;
      inQuotes = true;
    }
  }
  if (inQuotes) quoted += '\'';
  return quoted;
}

std::optional<std::string> ShellCommand(const std::vector<std::string>& words,
                                        file_names::Encoding encoding) {
  std::string line;
  for (const std::string& word : words) {
    const std::optional<std::string> quoted = ShellWord(word, encoding);
    if (!quoted) return std::nullopt;
    if (!line.empty()) line += ' ';
    line += *quoted;
  }
  return line;
}
