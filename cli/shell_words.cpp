// Quoting words for a POSIX shell.
#include "cli/shell_words.h"

#include <cstdint>

namespace {

bool StandsBare(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  for (const char safe : std::string_view("_@%+=:,./-")) {
    if (c == safe) return true;
  }
  return false;
}

// How many bytes at the start of text the terminal shows as one character: 0 for a byte that
// is no text. A line end is text inside single quotes, and printf's way would lose it at the
// end of a word.
std::size_t TextLength(std::string_view text, file_names::Encoding encoding) {
  const auto byte = static_cast<std::uint8_t>(text[0]);
  if (byte == '\n') return 1;
  if (byte < 32 || byte == 127) return 0;
  if (byte < 128) return 1;
  return encoding == file_names::Encoding::kUtf8 ? file_names::Utf8CharacterLength(text) : 0;
}

std::string Octal(std::uint8_t byte) {
  std::string digits = "\\";
  for (int shift = 6; shift >= 0; shift -= 3)
    digits += static_cast<char>('0' + ((byte >> shift) & 7));
  return digits;
}

}  // namespace

std::string ShellWord(std::string_view word, file_names::Encoding encoding) {
  if (word.empty()) return "''";
  bool bare = true;
  for (const char c : word) bare = bare && StandsBare(c);
  if (bare) return std::string(word);

  std::string quoted;
  bool inQuotes = false;
  bool inPrintf = false;
  const auto close = [&] {
    if (inQuotes) quoted += '\'';
    if (inPrintf) quoted += "')\"";
    inQuotes = inPrintf = false;
  };
  while (!word.empty()) {
    const std::size_t length = TextLength(word, encoding);
    if (length == 0) {
      if (!inPrintf) {
        close();
        quoted += "\"$(printf '";
        inPrintf = true;
      }
      quoted += Octal(static_cast<std::uint8_t>(word[0]));
      word.remove_prefix(1);
      continue;
    }
    if (word[0] == '\'') {
      close();
      quoted += "\\'";
    } else {
      if (!inQuotes) {
        close();
        quoted += '\'';
        inQuotes = true;
      }
      quoted += word.substr(0, length);
    }
    word.remove_prefix(length);
  }
  close();
  return quoted;
}

std::string ShellCommand(const std::vector<std::string>& words, file_names::Encoding encoding) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    line += ShellWord(word, encoding);
  }
  return line;
}
