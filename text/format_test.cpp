// Field widths and number formatting.
#include "text/format.h"

#include <gtest/gtest.h>

namespace {

// Holds the formatting to tables of values and expected texts, with many rows at a limit: widths
// too small, zero or negative, counts at both ends of their type, and values halfway between two
// results.
TEST(SpacesTest, CountsAndLimits) {
  const struct {
    std::int16_t count;
    std::size_t length;
  } kCases[] = {{0, 0}, {-3, 0}, {1, 1}, {80, 80}, {200, 80}, {32767, 80}, {-32768, 0}};
  for (const auto& c : kCases) EXPECT_EQ(std::string(c.length, ' '), Spaces(c.count)) << c.count;
}

TEST(FormatTest, WholeNumbersAndTexts) {
  EXPECT_EQ("0", format::Int(0));
  EXPECT_EQ("-32768", format::Int(-32768));
  EXPECT_EQ("   42", format::Int(42, 5));
  EXPECT_EQ("12345", format::Int(12345, 3)) << "a width never cuts";
  std::string out;
  format::AppendText(out, "ab", 4);
  format::AppendChar(out, 'x', 3);
  format::AppendText(out, "long", -1);
  // Each width covers only its own piece: two blanks and ab fill 4, two blanks and x fill 3, and
  // -1 pads nothing.
  EXPECT_EQ("  ab  xlong", out);
}

TEST(FormatTest, GroupsOfThreeDigits) {
  const std::pair<long, const char*> kCases[] = {
      {0, "0"},       {999, "999"},        {1000, "1,000"},     {6750, "6,750"},
      {-999, "-999"}, {-12345, "-12,345"}, {100000, "100,000"}, {1234567, "1,234,567"},
  };
  for (const auto& [value, text] : kCases) EXPECT_EQ(text, format::Grouped(value));
}

TEST(FormatTest, RealsRoundAHalfAwayFromZero) {
  // 0.5 and 2.5 are exact halves that rounding to even would turn into 0 and 2, so these rows tell
  // the two rules apart.
  const struct {
    double value;
    int width, decimals;
    const char* expected;
  } kCases[] = {
      {62.5, 2, 0, "63"},    {8.0, 2, 0, " 8"},        {100.0, 2, 0, "100"}, {96.0, 2, 0, "96"},
      {0.5, 0, 0, "1"},      {-0.5, 0, 0, "-1"},       {2.5, 0, 0, "3"},     {1.25, 6, 1, "   1.3"},
      {-1.25, 0, 1, "-1.3"}, {3.14159, 0, 3, "3.142"}, {-0.04, 0, 1, "0.0"}, {9.995, 0, 3, "9.995"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.expected, format::Real(c.value, c.width, c.decimals))
        << c.value << " w=" << c.width << " d=" << c.decimals;
  }
}

}  // namespace
