// Tests of the field scanner: each case is a line and a run of calls, each call checked for
// the field, the count and the line it leaves. Both forms (in place and by cursor) run the
// same table.
#include "dataset/field_scanner.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace {

enum class Call { kField, kQuoted };

struct Step {
  Call call;
  std::string field;
  int count;
  std::string rest;  // the line after the call
};

struct Case {
  const char* name;
  std::string line;
  std::vector<Step> steps;
};

const std::string k35 = "abcdefghijklmnopqrstuvwxyz012345678";  // 35 characters
const std::string k30 = k35.substr(0, 30);

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"NewZealandLine",
       "    7  \"New Zealand\"  1990    12.5     .",
       {{Call::kField, "7", 4, "  \"New Zealand\"  1990    12.5     ."},
        {Call::kQuoted, "New Zealand", 2, "  1990    12.5     ."},
        {Call::kField, "1990", 2, "    12.5     ."},
        {Call::kField, "12.5", 4, "     ."},
        {Call::kField, ".", 5, ""},
        {Call::kField, "", 0, ""}}},
      {"EmptyLine", "", {{Call::kField, "", 0, ""}, {Call::kQuoted, "", 0, ""}}},
      {"BlanksOnlyStayInTheLine",
       "   ",
       {{Call::kField, "", 3, "   "}, {Call::kField, "", 3, "   "}}},
      {"TrailingBlanksStay",
       "  5   ",
       {{Call::kField, "5", 2, "   "}, {Call::kField, "", 3, "   "}}},
      {"QuoteFirstGivesEmptyField",
       "\"Chad\"  1990",
       {{Call::kField, "", 0, "\"Chad\"  1990"}, {Call::kQuoted, "Chad", 0, "  1990"}}},
      {"BlanksThenQuoteConsumeOnlyTheBlanks",
       "  \"Chad\"",
       {{Call::kField, "", 2, "\"Chad\""}, {Call::kQuoted, "Chad", 0, ""}}},
      {"LineNumberRightBeforeTheName",
       "12\"Chad\"  1990",
       {{Call::kField, "12", 0, "\"Chad\"  1990"}, {Call::kQuoted, "Chad", 0, "  1990"}}},
      {"NoQuoteLeavesTheLine", "   x ", {{Call::kQuoted, "", 5, "   x "}}},
      {"MissingClosingQuoteTakesTheRest", " \"" + k35, {{Call::kQuoted, k30, 1, ""}}},
      {"EmptyQuotedName", "\"\"  1990", {{Call::kQuoted, "", 0, "  1990"}}},
      {"ClosingQuoteLastEmptiesTheLine", "  \"Peru\"", {{Call::kQuoted, "Peru", 2, ""}}},
      {"EverythingBeforeTheQuoteCounts",
       "7 x \"Chad\" 1990",
       {{Call::kQuoted, "Chad", 4, " 1990"}}},
      {"LongFieldIsCutAndConsumed",
       "  " + k35 + "  9",
       {{Call::kField, k30, 2, "  9"}, {Call::kField, "9", 2, ""}}},
      {"LongFieldEndedByAQuote", k35 + "\"x\"", {{Call::kField, k30, 0, "\"x\""}}},
      {"LongQuotedFieldIsCutAndConsumed",
       "\"" + k35 + "\" 1990",
       {{Call::kQuoted, k30, 0, " 1990"}}},
      {"TabIsAFieldCharacter",
       "  1.5\t2.5  3",
       {{Call::kField, "1.5\t2.5", 2, "  3"}, {Call::kField, "3", 2, ""}}},
  };
  return cases;
}

// A failure names the case, never a dump of its bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class FieldScannerTest : public ::testing::TestWithParam<Case> {};

// The cursor runs over a heap copy of exactly the line's length, so that a read past its last
// character shows up under the address sanitizer.
TEST_P(FieldScannerTest, Cursor) {
  const Case& c = GetParam();
  std::unique_ptr<char[]> exact(new char[c.line.size()]);
  if (!c.line.empty()) std::memcpy(exact.get(), c.line.data(), c.line.size());
  LineCursor cursor(std::string_view(exact.get(), c.line.size()));
  for (std::size_t i = 0; i < c.steps.size(); ++i) {
    const Step& step = c.steps[i];
    std::int16_t count = -1;
    const std::string_view field =
        step.call == Call::kField ? cursor.NextField(count) : cursor.NextQuotedField(count);
    EXPECT_EQ(field, step.field) << "call " << i + 1;
    EXPECT_EQ(count, step.count) << "call " << i + 1;
    EXPECT_EQ(cursor.rest(), step.rest) << "call " << i + 1;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, FieldScannerTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& test) {
                           return std::string(test.param.name);
                         });

// A line given as the start of a longer text: the scanner must not see what follows it.
TEST(FieldScannerBoundsTest, IgnoresStorageBeyondTheLine) {
  const std::string_view old = "12 \"Old name\" 1990";
  std::int16_t count = -1;
  LineCursor quoted(old.substr(0, 3));
  EXPECT_EQ(quoted.NextQuotedField(count), "");
  EXPECT_EQ(count, 3);
  EXPECT_EQ(quoted.rest(), "12 ");

  const std::string_view year = "7 1990";
  LineCursor fields(year.substr(0, 4));
  EXPECT_EQ(fields.NextField(count), "7");
  EXPECT_EQ(fields.NextField(count), "19");
  EXPECT_TRUE(fields.empty());
}

// A full-width line: the last field ends at character 255, and a longer text given to the
// cursor is looked at only up to there.
TEST(FieldScannerBoundsTest, FullWidthLine) {
  const std::string text = std::string(250, ' ') + "12345" + "6789";
  LineCursor cursor(text);
  std::int16_t count = -1;
  EXPECT_EQ(cursor.NextField(count), "12345");
  EXPECT_EQ(count, 250);
  EXPECT_TRUE(cursor.empty());
}

}  // namespace
