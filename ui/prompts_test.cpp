// The keyboard prompts through the scripted console.
#include "ui/prompts.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "testing/screen_checks.h"

namespace {

// Each test queues its keys in a ScriptedBackend, builds a Console on it, runs one prompt and then
// checks the result, the bell count, the screen text or the cursor. The script has to hold enough
// keys to satisfy the prompt, since a refused answer makes it read again. Rows and columns count
// from 1. Here the accepted lines include wrapped ones, and only the first 10 characters count:
// 1234567890 modulo 65536 is 722, whatever follows.
TEST(ReadIntegerTest, ValidLinesAndWrapAround) {
  const struct {
    const char* typed;
    std::int16_t value;
  } kCases[] = {
      {"0", 0},
      {"-", 0},
      {"-0", 0},
      {"007", 7},
      {"-12", -12},
      {"32767", 32767},
      {"32768", -32768},
      {"65536", 0},
      {"65537", 1},
      {"-32768", -32768},
      {"-65535", 1},
      {"1234567890123", 722},
      {"1234567890abc", 722},
  };
  for (const auto& c : kCases) {
    ScriptedBackend keys;
    keys.Type(c.typed).Enter();
    Console console(keys);
    // 99 is not an expected result in the table, so a value left unset fails the comparison.
    std::int16_t value = 99;
    ReadInteger(console, value);
    EXPECT_EQ(c.value, value) << c.typed;
    EXPECT_EQ(0, console.screen().bells()) << c.typed;
  }
}

TEST(ReadIntegerTest, BadLinesAreRefusedWithTheBellAndAMessage) {
  for (const char* bad : {"+5", " 5", "5 ", "1 2", "12a", "--3", "3-", "x"}) {
    ScriptedBackend keys;
    // The "4" answers the second request and lets ReadInteger return.
    keys.Type(bad).Enter().Type("4").Enter();
    Console console(keys);
    std::int16_t value = 0;
    ReadInteger(console, value);
    EXPECT_EQ(4, value) << bad;
    EXPECT_EQ(1, console.screen().bells()) << bad;
    // The expected text drops trailing blanks, so "5 " is compared as "5", while the leading blank
    // of " 5" stays.
    EXPECT_EQ(std::string(bad).substr(0, std::string(bad).find_last_not_of(' ') + 1),
              console.screen().RowText(1))
        << bad;
    EXPECT_EQ("Must be an integer, re-enter: 4", console.screen().RowText(2)) << bad;
  }
}

TEST(ReadIntegerTest, EveryEmptyLineGetsItsOwnQuestionMark) {
  ScriptedBackend keys;
  // The first Enter answers "How many?" and the next two answer a "?:" each. The "x" is refused,
  // the Enter after it brings one more "?:", and 9 ends the call.
  keys.Enter().Enter().Enter().Type("x").Enter().Enter().Type("9").Enter();
  Console console(keys);
  console.Write("How many? ");
  std::int16_t value = 0;
  ReadInteger(console, value);
  EXPECT_EQ(9, value);
  EXPECT_EQ(
      "How many?\n"
      "?:\n"
      "?:\n"
      "?: x\n"
      "Must be an integer, re-enter:\n"
      "?: 9\n",
      ScreenText(console.screen()));
}

TEST(ReadIntegerInRangeTest, RefusesValuesOutsideTheBounds) {
  ScriptedBackend keys;
  // 0 is too low and 8 too high. The "q" fails inside ReadInteger, which asks again with its own
  // message, and 65537 wraps to 1, so three bells ring in all.
  keys.Type("0").Enter().Type("8").Enter().Type("q").Enter().Type("65537").Enter();
  Console console(keys);
  console.Write("How many spaces? ");
  std::int16_t value = 0;
  ReadIntegerInRange(console, value, 1, 7);
  EXPECT_EQ(1, value);
  EXPECT_EQ(3, console.screen().bells());
  EXPECT_EQ(
      "How many spaces? 0\n"
      "     Must be in the range 1--7.  Re-enter: 8\n"
      "     Must be in the range 1--7.  Re-enter: q\n"
      "Must be an integer, re-enter: 65537\n",
      ScreenText(console.screen()));
  // The last entry stands on row 4; its Enter moves to row 5 and the closing WriteLn to row 6.
  EXPECT_EQ(6, console.WhereY()) << "an empty row stays under the accepted entry";
  EXPECT_EQ(1, console.WhereX());
}

TEST(ReadIntegerInRangeTest, NegativeBoundsAreWrittenWithTheirSign) {
  ScriptedBackend keys;
  keys.Type("-9").Enter().Type("-2").Enter();
  Console console(keys);
  std::int16_t value = 0;
  ReadIntegerInRange(console, value, -5, 5);
  EXPECT_EQ(-2, value);
  // "-5--5" is the low bound -5, the separator "--" and the high bound 5.
  EXPECT_EQ("     Must be in the range -5--5.  Re-enter: -2", console.screen().RowText(2));
}

TEST(AskYesNoTest, TakesOneKeyAndEchoesItAsTyped) {
  const struct {
    const char* keys;
    bool answer;
    const char* echo;
    int bells;
  } kCases[] = {
      {"y", true, "Y?y", 0},  {"Y", true, "Y?Y", 0},       {"n", false, "Y?n", 0},
      {"N", false, "Y?N", 0}, {"x1 \rn", false, "Y?n", 4},
  };
  for (const auto& c : kCases) {
    ScriptedBackend keys;
    keys.Type(c.keys);
    Console console(keys);
    console.Write("Y?");
    EXPECT_EQ(c.answer, AskYesNo(console)) << c.keys;
    EXPECT_EQ(c.echo, console.screen().RowText(1)) << c.keys;
    EXPECT_EQ(2, console.WhereY()) << c.keys;
    // In "x1 \rn" the x, the 1, the blank and the carriage return ring once each before n is
    // taken.
    EXPECT_EQ(c.bells, console.screen().bells()) << c.keys;
  }
}

TEST(AskYesNoTest, AnExtendedKeyIsTwoCodesAndItsScanCodeIsJudgedOnItsOwn) {
  ScriptedBackend keys;
  // The codes arrive as 0, 59, 0, 'y', and AskYesNo judges them one at a time.
  keys.Scan(scan::kF1).Scan('y');  // F1 (59 is ';'), then a key whose scan code is 'y'
  Console console(keys);
  EXPECT_TRUE(AskYesNo(console));
  EXPECT_EQ(3, console.screen().bells()) << "0, ';' and 0 are refused";
  EXPECT_EQ("y", console.screen().RowText(1));
}

TEST(WaitForKeyTest, WritesOnTheRowBelowAtColumn20) {
  ScriptedBackend keys;
  keys.Code('q');
  Console console(keys);
  console.GotoXY(5, 10);
  WaitForKey(console);
  // Column 20 leaves 19 blanks before the text.
  EXPECT_EQ(std::string(19, ' ') + "Press any key.", console.screen().RowText(11));
  EXPECT_EQ(12, console.WhereY());
  EXPECT_EQ(0u, keys.remaining());
}

TEST(WaitForKeyTest, OnTheBottomRowItWritesWhereTheCursorStands) {
  ScriptedBackend keys;
  keys.Code('q');
  Console console(keys);
  // Row 25 is the last, so the move to row 26 has no effect and the text starts at column 3. The
  // WriteLn after the key then scrolls it up to row 24.
  console.GotoXY(3, 25);
  WaitForKey(console);
  EXPECT_EQ("  Press any key.", console.screen().RowText(24)) << "the line end scrolled";
}

TEST(WaitForKeyTest, AnExtendedKeyLeavesItsScanCodeWaiting) {
  ScriptedBackend keys;
  // This queues 0 and then 'n'; WaitForKey reads just the 0.
  keys.Scan('n');
  Console console(keys);
  WaitForKey(console);
  EXPECT_FALSE(AskYesNo(console)) << "the waiting scan code 'n' answers the next question";
}

}  // namespace
