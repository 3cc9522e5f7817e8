// Name text: names as the jobs show them in both kinds of locale, typed back to the same bytes,
// and text of the locale made one safe line.
#include "text/name_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using name_text::Encoding;

struct NameCase {
  std::string name;   // code page 437 bytes
  std::string utf8;   // as shown in a UTF-8 locale
  std::string bytes;  // as shown in any other locale
};

const NameCase kNameCases[] = {
    {"Germany", "Germany", "Germany"},
    {"Korea, Rep.", "Korea, Rep.", "Korea, Rep."},
    {"C\x93te d'Ivoire", "C\xC3\xB4te d'Ivoire", "C\\x93te d'Ivoire"},
    {"S\xA0o", "S\xC3\xA1o", "S\xA0o"},  // 0xA0: a, acute; no C1 byte
    {"\x9B"
     "2J",
     "\xC2\xA2"
     "2J",
     "\\x9B2J"},  // a cent sign, or the 8-bit CSI
    {"a\tb", "a\\tb", "a\\tb"},
    {"two\nlines\r", "two\\nlines\\r", "two\\nlines\\r"},
    {"x\x1B[2Jy", "x\\x1B[2Jy", "x\\x1B[2Jy"},
    {std::string("nul\0", 4), "nul\\x00", "nul\\x00"},
    {"del\x7F", "del\\x7F", "del\\x7F"},
    // A backslash stands as itself unless it would start an escape.
    {"A\\b", "A\\b", "A\\b"},
    {"A\\*", "A\\*", "A\\*"},
    {"end\\", "end\\", "end\\"},
    {"a\\tb", "a\\\\tb", "a\\\\tb"},
    {"\\x41", "\\\\x41", "\\\\x41"},
    {"a\\\\", "a\\\\\\", "a\\\\\\"},
    {"\\\t", "\\\\\\t", "\\\\\\t"},
};

TEST(NameTextTest, ShownInEachLocaleAndTypedBackToTheSameBytes) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(c.utf8, name_text::Shown(c.name, Encoding::kUtf8));
    EXPECT_EQ(c.bytes, name_text::Shown(c.name, Encoding::kBytes));
    EXPECT_EQ(c.name, name_text::Typed(c.utf8, false, Encoding::kUtf8));
    EXPECT_EQ(c.name, name_text::Typed(c.bytes, false, Encoding::kBytes));
  }
}

TEST(NameTextTest, EveryByteShowsAsOneLineOfTextThatTypesBack) {
  for (int b = 0; b < 256; ++b) {
    const std::string name = std::string("a") + static_cast<char>(b) + "z";
    for (const Encoding encoding : {Encoding::kUtf8, Encoding::kBytes}) {
      const std::string shown = name_text::Shown(name, encoding);
      EXPECT_EQ(shown, name_text::OneLine(shown, encoding)) << "byte " << b << " shown safely";
      EXPECT_EQ(name, name_text::Typed(shown, false, encoding)) << "byte " << b;
    }
  }
}

TEST(NameTextTest, TypedText) {
  const struct {
    const char* typed;
    bool pattern;
    Encoding encoding;
    std::optional<std::string> bytes;
  } cases[] = {
      // Characters as typed: raw controls and bytes that are no UTF-8 as themselves.
      {"a\tb", false, Encoding::kUtf8, "a\tb"},
      {"C\x93te", false, Encoding::kUtf8, "C\x93te"},
      {"\xC3\xB4", false, Encoding::kBytes, "\xC3\xB4"},
      {"\\x1b\\X41", false, Encoding::kUtf8, "\x1B\\X41"},
      {"\\x4", false, Encoding::kUtf8, "\\x4"},
      {"\\q", false, Encoding::kUtf8, "\\q"},
      // A character that code page 437 lacks names nothing.
      {"\xC4\x8C"
       "esko",
       false, Encoding::kUtf8, std::nullopt},
      {"\xE2\x82\xAC", false, Encoding::kUtf8, std::nullopt},
      // Patterns keep fnmatch's backslashes; an escape that gives a wildcard is quoted.
      {"GDP\\*", true, Encoding::kUtf8, "GDP\\*"},
      {"A\\\\[*]", true, Encoding::kUtf8, "A\\\\[*]"},
      {"C\xC3\xB4*\\t?", true, Encoding::kUtf8, "C\x93*\t?"},
      {"\\x2A*", true, Encoding::kUtf8, "\\**"},
      {"\\x2A", false, Encoding::kUtf8, "*"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.bytes, name_text::Typed(c.typed, c.pattern, c.encoding)) << c.typed;
  }
}

TEST(NameTextTest, OneLineEscapesWhatATerminalWouldTakeAsControl) {
  const struct {
    const char* text;
    Encoding encoding;
    const char* line;
  } cases[] = {
      {"out put.txt", Encoding::kUtf8, "out put.txt"},
      {"d\xC3\xA9j\xC3\xA0 \\n", Encoding::kUtf8, "d\xC3\xA9j\xC3\xA0 \\n"},
      {"a\nb\tc\r\x1B[0m", Encoding::kUtf8, "a\\nb\\tc\\r\\x1B[0m"},
      {"csi \xC2\x9B"
       "2J",
       Encoding::kUtf8, "csi \\xC2\\x9B2J"},
      {"nbsp \xC2\xA0.", Encoding::kUtf8, "nbsp \xC2\xA0."},
      {"cut \xC3", Encoding::kUtf8, "cut \\xC3"},
      {"\x82\xE9", Encoding::kUtf8, "\\x82\\xE9"},
      {"\x82\xE9", Encoding::kBytes, "\\x82\xE9"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.line, name_text::OneLine(c.text, c.encoding)) << c.text;
}

}  // namespace
