// Single-key reads, line entry and Ctrl-Break through the scripted console.
#include "console/console.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "stop/run_time_error.h"

namespace {

// Queues key presses on a scripted backend, then drives a Console and checks what the reads
// return, what row text appears and where the cursor ends up. The keys go in before the first
// read, since nothing feeds the script while a read is waiting. A stop request shows up as a
// ProgramEnd exception, which the break tests catch to look at its status. Stop requests live
// outside the fixture, so they are cleared after each test.
class ConsoleTest : public ::testing::Test {
 protected:
  void TearDown() override { stop_signals::Clear(); }
  ScriptedBackend keys;
  // Must stay below keys: members are built in declaration order, and the console keeps a
  // reference to the backend.
  Console console{keys};
};

// Three presses take four reads, because Up is handed out in two halves: 0 first, then its scan
// code 72.
TEST_F(ConsoleTest, KeysWithoutACharacterGiveZeroThenTheScanCode) {
  keys.Code('a').Scan(scan::kUp).Code(13);
  EXPECT_EQ('a', console.ReadKey());
  EXPECT_EQ(0, console.ReadKey());
  EXPECT_EQ(scan::kUp, console.ReadKey());
  EXPECT_EQ(13, console.ReadKey());
  EXPECT_EQ("", console.screen().RowText(1)) << "single-key reads do not echo";
}

TEST_F(ConsoleTest, LineEntryEditingKeys) {
  const struct {
    const char* name;
    std::vector<int> codes;  // -N is a key without a character, scan code N
    const char* expected;
  } kCases[] = {
      {"plain", {'a', 'b', 'c', 13}, "abc"},
      {"backspace removes the last", {'a', 'b', 8, 'c', 13}, "ac"},
      {"ctrl-s removes the last", {'a', 'b', 19, 13}, "a"},
      {"backspace on nothing", {8, 8, 'x', 13}, "x"},
      {"esc removes all", {'a', 'b', 27, 'c', 13}, "c"},
      {"ctrl-a removes all", {'a', 'b', 1, 13}, ""},
      {"control codes and extended keys ignored", {'a', 9, 10, 2, -72, -59, 'b', 13}, "ab"},
      {"codes above 127 kept", {'a', 130, 255, 13}, "a\x82\xff"},
  };
  for (const auto& c : kCases) {
    // A new backend and console for each case, so row 1 starts blank and no earlier entry is there
    // to be recalled.
    ScriptedBackend script;
    Console con(script);
    for (int code : c.codes) {
      if (code < 0) {
        // Turns the table's notation back into a scan code: -72 becomes 72, the Up key.
        script.Scan(static_cast<std::uint8_t>(-code));
      } else {
        script.Code(static_cast<std::uint8_t>(code));
      }
    }
    EXPECT_EQ(c.expected, con.ReadLine()) << c.name;
    // Comparing the row as well proves that the deleting keys also wipe the echo: after a, b,
    // Backspace, c the row must read "ac".
    EXPECT_EQ(c.expected, con.screen().RowText(1)) << c.name << ": the echo matches";
    EXPECT_EQ(2, con.WhereY()) << c.name << ": Enter ends the row";
    EXPECT_EQ(1, con.WhereX()) << c.name;
  }
}

// Ctrl-D copies one character of the previous entry, taken from the position the new entry has
// reached; Ctrl-F copies all the rest from there. After "J" the next position in "hello" holds e,
// then l. The reads must run in this order, as each finished entry becomes the source for the
// next.
TEST_F(ConsoleTest, CtrlDAndCtrlFBringBackThePreviousEntry) {
  keys.Type("hello\r");
  keys.Type("J").Code(4).Code(4).Code(13);  // "J" + "el"
  keys.Type("xy").Code(6).Code(13);         // "xy" + the "l" beyond position 2 of "Jel"
  keys.Code(6).Code(13);                    // all of "xyl"
  EXPECT_EQ("hello", console.ReadLine());
  EXPECT_EQ("Jel", console.ReadLine());
  EXPECT_EQ("xyl", console.ReadLine());
  EXPECT_EQ("xyl", console.ReadLine());
}

TEST_F(ConsoleTest, LineEntryKeepsAtMost126Characters) {
  // Four characters more than fit. They are ignored, and Enter still ends the entry.
  keys.Type(std::string(130, 'q')).Code(13);
  EXPECT_EQ(std::string(126, 'q'), console.ReadLine());
}

TEST_F(ConsoleTest, LineEntryDropsAWaitingScanCode) {
  keys.Scan(scan::kDown).Type("ok\r").Code('z');
  // Reads just the first half of Down, which leaves its scan code waiting when line entry begins.
  EXPECT_EQ(0, console.ReadKey());
  EXPECT_EQ("ok", console.ReadLine());
  EXPECT_EQ('z', console.ReadKey()) << "the scan code of Down was dropped, not kept";
}

TEST_F(ConsoleTest, ReadLineIntoAShortStringKeepsTheFirstN) {
  keys.Type("abcdefghij\r");
  // The limit of 7 applies when the entry is copied out, not while typing, so the echo shows all
  // ten characters.
  ShortString<7> entry;
  console.ReadLine(entry);
  EXPECT_EQ("abcdefg", entry);
  EXPECT_EQ("abcdefghij", console.screen().RowText(1)) << "the whole entry was echoed";
}

TEST_F(ConsoleTest, CtrlCIsCtrlBreak) {
  keys.Code('a').Code(3);
  console.GotoXY(5, 4);
  EXPECT_EQ('a', console.ReadKey());
  try {
    console.ReadKey();
    FAIL() << "Ctrl-C did not end the program";
  } catch (const ProgramEnd& end) {
    EXPECT_EQ(255, end.status);
  }
  // Four blanks because the cursor was put in column 5; the 'a' read before leaves no trace.
  EXPECT_EQ("    ^C", console.screen().RowText(4));
  EXPECT_EQ(5, console.WhereY()) << "^C is followed by a line end";
}

TEST_F(ConsoleTest, ABreakRequestedBySignalStopsTheNextWrite) {
  console.Write("before");
  stop_signals::Request(stop_signals::Kind::kBreak);
  // The request is acted on before the text goes out, so "after" must be missing from the row.
  EXPECT_THROW(console.Write("after"), ProgramEnd);
  EXPECT_EQ("before^C", console.screen().RowText(1));
  stop_signals::Request(stop_signals::Kind::kHangUp, 1);
  try {
    console.CheckStop();
    FAIL();
  } catch (const ProgramEnd& end) {
    // 128 plus the signal number, the usual shell convention: 128 + 1 = 129.
    EXPECT_EQ(129, end.status);
    EXPECT_EQ(1, end.signal);
  }
}

TEST_F(ConsoleTest, WritesWithWidths) {
  console.Write("ab", 5);
  console.WriteChar('c', 3);
  console.WriteInt(-7, 4);
  // "63" fills its width of 2 exactly. The tie 62.5 must round away from zero; rounding to even
  // would give 62.
  console.WriteReal(62.5, 2, 0);
  console.WriteLn();
  EXPECT_EQ("   ab  c  -763", console.screen().RowText(1));
  EXPECT_EQ(2, console.WhereY());
}

}  // namespace
