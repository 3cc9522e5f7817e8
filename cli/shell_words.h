// Shell words: texts written so that a POSIX shell reads each back as one word holding the
// very same bytes, for the command lines the program prints for the user to run.
//
// A word of letters, digits and _ @ % + = : , . / - stands bare. Any other is put in single
// quotes, an apostrophe in it as '\''. Bytes that the terminal would not show as text (control
// characters, and non-ASCII bytes that are no character of the locale's encoding, such as the
// PC character set's own bytes outside a UTF-8 locale) are written as "$(printf '\ooo')", so
// that the line stays plain text that survives a copy and paste.
#ifndef ZEM56_CLI_SHELL_WORDS_H_
#define ZEM56_CLI_SHELL_WORDS_H_

#include <string>
#include <string_view>
#include <vector>

#include "text/file_names.h"

// One word as the shell is to read it.
std::string ShellWord(std::string_view word,
                      file_names::Encoding encoding = file_names::LocaleEncoding());

// The words, each as ShellWord writes it, separated by blanks.
std::string ShellCommand(const std::vector<std::string>& words,
                         file_names::Encoding encoding = file_names::LocaleEncoding());

#endif  // ZEM56_CLI_SHELL_WORDS_H_
