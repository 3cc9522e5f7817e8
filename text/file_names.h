// File names at the edge of the operating system.
//
// Inside the program a name is a string of code page 437 bytes, one character per cell, as
// line entry gives it and the 30-character limit counts it. Where a name reaches the
// operating system (opening, creating, looking a file up, listing a folder) it is in the
// locale's encoding: in a UTF-8 locale each character beyond ASCII becomes its UTF-8 form,
// so a file gets the name the user saw; in any other locale the bytes pass unchanged. The
// contents of files are never translated.
#ifndef ZEM56_TEXT_FILE_NAMES_H_
#define ZEM56_TEXT_FILE_NAMES_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace file_names {

enum class Encoding { kBytes, kUtf8 };

// The encoding of the program's locale, as the environment names it.
Encoding LocaleEncoding();

// The name as the operating system is to get it.
std::string ToSystem(std::string_view name, Encoding encoding = LocaleEncoding());

// The program's form of a name the operating system gave, or nothing when it holds a
// character that code page 437 lacks (or bytes that are no characters): no name typed in
// the program can be that one.
std::optional<std::string> FromSystem(std::string_view name, Encoding encoding = LocaleEncoding());

// The UTF-8 character at the start of text: its code point and its length, or a length of 0
// when the bytes there are not a character in its shortest form.
struct Utf8Character {
  char32_t codePoint = 0;
  std::size_t length = 0;
};
Utf8Character DecodeUtf8(std::string_view text);

}  // namespace file_names

#endif  // ZEM56_TEXT_FILE_NAMES_H_
