// Shell words: texts written so that a POSIX shell (dash as well as bash) reads each back as
// one word holding the very same bytes, for the command lines the program prints for the user
// to run.
//
// A word of letters, digits and _ @ % + = : , . / - stands bare. Any other is put in single
// quotes, an apostrophe in it as '\''. A word that holds a byte the terminal would not show as
// text (a control character, a line end too, a C1 control, or a non-ASCII byte that is no
// character of the locale's encoding, such as the PC character set's own bytes outside a UTF-8
// locale) is written whole through one printf, "$(printf 'text')", each such byte as an octal
// escape, so that the line stays one line of plain text that survives a copy and paste. The
// whole word goes through the one printf because a command substitution drops the line feeds
// at its end: one of its own for a line feed inside the word would lose it.
#ifndef ZEM56_CLI_SHELL_WORDS_H_
#define ZEM56_CLI_SHELL_WORDS_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/file_names.h"

// One word as the shell is to read it; nothing for a word that no command line can give: one
// that holds a NUL (an argument ends there) or ends in a line feed (which every command
// substitution drops).
std::optional<std::string> ShellWord(std::string_view word,
                                     file_names::Encoding encoding = file_names::LocaleEncoding());

// The words, each as ShellWord writes it, separated by blanks; nothing when one of them
// cannot be written.
std::optional<std::string> ShellCommand(
    const std::vector<std::string>& words,
    file_names::Encoding encoding = file_names::LocaleEncoding());

#endif  // ZEM56_CLI_SHELL_WORDS_H_
