// Tests of file names between the program's characters and the locale's encoding.
#include "text/file_names.h"

#include <gtest/gtest.h>

namespace {

using file_names::Encoding;
using file_names::FromSystem;
using file_names::ToSystem;

TEST(FileNamesTest, InAUtf8LocaleEachCharacterBeyondAsciiIsItsUtf8Form) {
  EXPECT_EQ("\xc3\xa9-\xc3\xbc.txt", ToSystem("\x82-\x81.txt", Encoding::kUtf8));  // é-ü.txt
  EXPECT_EQ(
      "donn\xc3\xa9"
      "es/\xe2\x95\x94.asc",
      ToSystem("donn\x82"
               "es/\xc9.asc",
               Encoding::kUtf8));
  EXPECT_EQ("plain.asc", ToSystem("plain.asc", Encoding::kUtf8));
  // Every character there is goes to the system and back unchanged.
  std::string all;
  for (int byte = 32; byte < 256; ++byte) all += static_cast<char>(byte);
  EXPECT_EQ(all, FromSystem(ToSystem(all, Encoding::kUtf8), Encoding::kUtf8));
}

TEST(FileNamesTest, ASystemNameWithoutACodePageFormIsNoProgramName) {
  const char* const cases[] = {
      "\xe2\x82\xac.txt",  // the euro sign
      "a\xc3",             // a character cut short
      "\xc0\xaf",          // a slash in a longer form than its own
      "\xe9t\xe9",         // Latin-1 bytes
  };
  for (const char* name : cases) {
    EXPECT_FALSE(FromSystem(name, Encoding::kUtf8).has_value()) << name;
  }
}

TEST(FileNamesTest, InAnyOtherLocaleBytesPassUnchanged) {
  EXPECT_EQ("\x82-\x81.txt", ToSystem("\x82-\x81.txt", Encoding::kBytes));
  EXPECT_EQ("\xe9t\xe9", FromSystem("\xe9t\xe9", Encoding::kBytes));
}

}  // namespace
