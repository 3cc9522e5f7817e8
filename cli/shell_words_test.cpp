// Shell words: the text written for each word, and what a POSIX shell makes of it again.
#include "cli/shell_words.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

namespace {

using file_names::Encoding;

// The bytes /bin/sh gives printf for the quoted word.
std::string ReadBackByShell(const std::string& quoted) {
  const std::string command = "printf '%s' " + quoted;
  FILE* shell = popen(command.c_str(), "r");
  if (shell == nullptr) return "(no shell)";
  std::string bytes;
  char buffer[256];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, shell)) > 0;) bytes.append(buffer, n);
  pclose(shell);
  return bytes;
}

struct WordCase {
  std::string word;
  Encoding encoding;
  std::string quoted;
};

const WordCase kWordCases[] = {
    {"zem56", Encoding::kUtf8, "zem56"},
    {"out-1990_a.txt", Encoding::kUtf8, "out-1990_a.txt"},
    {"a,b=c:d@e%f+g/h", Encoding::kUtf8, "a,b=c:d@e%f+g/h"},
    {"", Encoding::kUtf8, "''"},
    {"my file", Encoding::kUtf8, "'my file'"},
    {" ", Encoding::kUtf8, "' '"},
    {"it's", Encoding::kUtf8, "'it'\\''s'"},
    {"'", Encoding::kUtf8, "\\'"},
    {"''x", Encoding::kUtf8, "\\'\\''x'"},
    {"\"   .\"", Encoding::kUtf8, "'\"   .\"'"},
    {"$HOME`id`\\n!*?[a]~#&;|<>(){}", Encoding::kUtf8, "'$HOME`id`\\n!*?[a]~#&;|<>(){}'"},
    {"~user", Encoding::kUtf8, "'~user'"},
    {"#x", Encoding::kUtf8, "'#x'"},
    // A character of the locale stands as it is; a byte that is none goes by printf.
    {"d\xC3\xA9j\xC3\xA0", Encoding::kUtf8, "'d\xC3\xA9j\xC3\xA0'"},
    {"caf\x82", Encoding::kUtf8, "'caf'\"$(printf '\\202')\""},
    {"\x82\x8A x", Encoding::kUtf8, "\"$(printf '\\202\\212')\"' x'"},
    {"d\xC3\xA9j", Encoding::kBytes, "'d'\"$(printf '\\303\\251')\"'j'"},
    {"\xC3", Encoding::kUtf8, "\"$(printf '\\303')\""},
    {"a\tb\x7F", Encoding::kUtf8, "'a'\"$(printf '\\011')\"'b'\"$(printf '\\177')\""},
    {"two\nlines", Encoding::kUtf8, "'two\nlines'"},
};

TEST(ShellWordTest, QuotesOnlyWhatNeedsItAndTheShellReadsTheSameBytesBack) {
  for (const WordCase& c : kWordCases) {
    const std::string quoted = ShellWord(c.word, c.encoding);
    EXPECT_EQ(c.quoted, quoted) << "for the word [" << c.word << "]";
    EXPECT_EQ(c.word, ReadBackByShell(quoted)) << "for the word [" << c.word << "]";
  }
}

TEST(ShellWordTest, ACommandIsItsWordsSeparatedByBlanks) {
  EXPECT_EQ("zem56 convert --quotes '' 'my in.asc' -o out",
            ShellCommand({"zem56", "convert", "--quotes", "", "my in.asc", "-o", "out"},
                         Encoding::kUtf8));
}

}  // namespace
