// Shell words: the text written for each word, and what dash and bash make of it again.
#include "cli/shell_words.h"

#include <gtest/gtest.h>
#include <stdio.h>

#include <string>

#include "testing/scratch_folder.h"
#include "text/name_text.h"

namespace {

using file_names::Encoding;

// The bytes the shell gives printf for the quoted word, the line run from a file of its own.
std::string ReadBackByShell(const char* shell, const std::string& quoted) {
  ScratchFolder folder;
  const std::string script = folder.Put("line.sh", "printf '%s' " + quoted + "\n");
  FILE* pipe = popen((std::string(shell) + " " + script).c_str(), "r");
  if (pipe == nullptr) return "(no shell)";
  std::string bytes;
  char buffer[256];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.append(buffer, n);
  pclose(pipe);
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
    // A character of the locale stands as it is; a word with a byte that is none goes whole
    // through printf, the byte in octal.
    {"d\xC3\xA9j\xC3\xA0", Encoding::kUtf8, "'d\xC3\xA9j\xC3\xA0'"},
    {"caf\x82", Encoding::kUtf8, "\"$(printf 'caf\\202')\""},
    {"\x82\x8A x", Encoding::kUtf8, "\"$(printf '\\202\\212 x')\""},
    {"d\xC3\xA9j", Encoding::kBytes, "\"$(printf 'd\\303\\251j')\""},
    {"\xC3", Encoding::kUtf8, "\"$(printf '\\303')\""},
    {"a\tb\x7F", Encoding::kUtf8, "\"$(printf 'a\\011b\\177')\""},
    // A line feed inside a word, kept by the one printf; a C1 control (the 8-bit CSI).
    {"two\nlines", Encoding::kUtf8, "\"$(printf 'two\\012lines')\""},
    {"Alb\nania\n.", Encoding::kUtf8, "\"$(printf 'Alb\\012ania\\012.')\""},
    {"csi\xC2\x9B"
     "2J",
     Encoding::kUtf8, "\"$(printf 'csi\\302\\2332J')\""},
    // What printf itself would read: an apostrophe, a backslash, a per cent sign, a dash first.
    {"-it's 50% \\n\x1B[0m $(id)", Encoding::kUtf8,
     "\"$(printf '\\055it\\047s 50%% \\\\n\\033[0m $(id)')\""},
    {"\"`$\x01", Encoding::kUtf8, "\"$(printf '\"`$\\001')\""},
};

TEST(ShellWordTest, QuotesOnlyWhatNeedsItAndBothShellsReadTheSameBytesBack) {
  for (const WordCase& c : kWordCases) {
    SCOPED_TRACE("the word [" + c.word + "]");
    const std::optional<std::string> quoted = ShellWord(c.word, c.encoding);
    ASSERT_TRUE(quoted);
    EXPECT_EQ(c.quoted, *quoted);
    EXPECT_EQ(*quoted, name_text::OneLine(*quoted, c.encoding)) << "plain text on one line";
    EXPECT_EQ(c.word, ReadBackByShell("dash", *quoted));
    EXPECT_EQ(c.word, ReadBackByShell("bash", *quoted));
  }
}

// A NUL ends an argument, and a command substitution drops the line feeds at its end.
TEST(ShellWordTest, AWordNoCommandLineCanGiveIsNone) {
  for (const std::string& word :
       {std::string("a\0b", 3), std::string("\0", 1), std::string("Alb\n"), std::string("x\n\n")}) {
    EXPECT_FALSE(ShellWord(word, Encoding::kUtf8)) << word;
    EXPECT_FALSE(ShellCommand({"zem56", word}, Encoding::kUtf8)) << word;
  }
}

TEST(ShellWordTest, ACommandIsItsWordsSeparatedByBlanks) {
  EXPECT_EQ("zem56 convert --quotes '' 'my in.asc' -o out",
            ShellCommand({"zem56", "convert", "--quotes", "", "my in.asc", "-o", "out"},
                         Encoding::kUtf8));
}

}  // namespace
