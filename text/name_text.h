// Name text: the one text for a code or a name of the data set wherever a command-line job
// shows it or takes it typed, so that what a job shows can be typed back.
//
// The data set's codes and names are code page 437 bytes. In a UTF-8 locale a job shows each
// byte above 127 as the UTF-8 of its glyph, as the tables hold it; in any other locale the bytes
// stand as they are. Either way a control character is written escaped, so that an entry stays
// one line and no terminal sequence reaches the screen: a tab as \t, a line feed as \n, a
// carriage return as \r and every other one (C0, DEL, and in a locale without UTF-8 the bytes
// 128 to 159, the C1 controls of an 8-bit terminal) as \xHH. A backslash stands as itself, but
// before t, n, r, x or another backslash, where it is written \\.
//
// Typed text is read the other way: a UTF-8 character as its code page byte, the escapes as the
// bytes they stand for, any other byte (a control typed as such, or in a UTF-8 locale a byte that
// is no UTF-8) as itself.
#ifndef ZEM56_TEXT_NAME_TEXT_H_
#define ZEM56_TEXT_NAME_TEXT_H_

#include <optional>
#include <string>
#include <string_view>

#include "text/file_names.h"

namespace name_text {

using file_names::Encoding;

// The name (code page bytes) as a job shows it.
std::string Shown(std::string_view name, Encoding encoding = file_names::LocaleEncoding());

// The code page bytes that the typed text stands for; nothing when it holds a character that
// code page 437 lacks, which no name can hold. For a pattern (fnmatch's rules) a backslash that
// quotes a character stays for fnmatch, and a byte that an escape gives is quoted where it
// would be a wildcard.
std::optional<std::string> Typed(std::string_view text, bool pattern = false,
                                 Encoding encoding = file_names::LocaleEncoding());

// The length of the character at the start of text (in the locale's encoding) when a terminal
// shows it as text; 0 for a control character (C0, DEL, C1) and for a byte that is no
// character of a UTF-8 locale.
std::size_t TextLength(std::string_view text, Encoding encoding = file_names::LocaleEncoding());

// Text in the locale's encoding (an argument, a file name, a message) made safe to show as
// one line: the control characters escaped as Shown escapes them, and in a UTF-8 locale the
// C1 controls and each byte that is no UTF-8 as \xHH; everything else as it is.
std::string OneLine(std::string_view text, Encoding encoding = file_names::LocaleEncoding());

}  // namespace name_text

#endif  // ZEM56_TEXT_NAME_TEXT_H_
