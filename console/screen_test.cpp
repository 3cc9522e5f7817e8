// The write rules of the cell grid.
#include "console/screen.h"

#include <gtest/gtest.h>

namespace {

// Drives a Screen through its public calls and reads back cells, row text, colours and cursor in
// 1-based coordinates. Each test makes its own Screen, but its steps build on the cursor, colours
// and text left by earlier ones, so their order matters.
TEST(ScreenTest, WritesWrapAfterColumn80AndScrollBelowRow25) {
  Screen screen;
  screen.GotoXY(79, 1);
  screen.Write("abc");
  EXPECT_EQ('a', screen.At(79, 1).ch);
  EXPECT_EQ('b', screen.At(80, 1).ch);
  EXPECT_EQ("c", screen.RowText(2));
  EXPECT_EQ(2, screen.WhereX());
  EXPECT_EQ(2, screen.WhereY());

  screen.GotoXY(1, 1);
  screen.Write("top");
  screen.SetBackground(4);
  screen.GotoXY(80, 25);
  screen.Write("Z");  // the last cell: wrapping scrolls the whole screen up one row
  // The scroll drops "top" and lifts the rest: "c" moves from row 2 to 1 and "Z" from 25 to 24.
  EXPECT_EQ("c", screen.RowText(1));
  EXPECT_EQ(std::string(79, ' ') + "Z", screen.RowText(24));
  EXPECT_EQ("", screen.RowText(25));
  EXPECT_EQ(4, screen.At(1, 25).bg) << "the new row is blank in the current colours";
  EXPECT_EQ(1, screen.WhereX());
  EXPECT_EQ(25, screen.WhereY());
}

TEST(ScreenTest, ControlCharacters) {
  Screen screen;
  screen.GotoXY(10, 5);
  screen.Write("ab\x07");
  EXPECT_EQ(1, screen.bells());
  EXPECT_EQ(12, screen.WhereX()) << "the bell writes nothing";
  screen.Write("\b");
  EXPECT_EQ(11, screen.WhereX());
  screen.Write("\r");
  EXPECT_EQ(1, screen.WhereX());
  screen.Write("\b");
  EXPECT_EQ(1, screen.WhereX()) << "backspace stops at column 1";
  screen.GotoXY(7, 5);
  screen.Write("\n");
  EXPECT_EQ(7, screen.WhereX()) << "a line feed keeps the column";
  EXPECT_EQ(6, screen.WhereY());
  EXPECT_EQ("         ab", screen.RowText(5));
}

TEST(ScreenTest, OffScreenCursorMovesAreIgnored) {
  Screen screen;
  screen.GotoXY(5, 6);
  // The first four pairs lie one step past a single edge, the last is off in both directions. A
  // refused move must change neither coordinate.
  for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-3, 30}}) {
    screen.GotoXY(column, row);
    EXPECT_EQ(5, screen.WhereX());
    EXPECT_EQ(6, screen.WhereY());
  }
}

TEST(ScreenTest, ClearingUsesTheCurrentColours) {
  Screen screen;
  screen.Write("hello world");
  screen.SetForeground(0);
  screen.SetBackground(15);
  EXPECT_EQ(7, screen.background()) << "background is taken modulo 8";
  screen.GotoXY(6, 1);
  screen.ClearToEndOfLine();
  EXPECT_EQ("hello", screen.RowText(1));
  EXPECT_EQ(7, screen.At(6, 1).bg);
  // Column 5 keeps foreground 15 because each cell stores the colours it was written in.
  EXPECT_EQ(15, screen.At(5, 1).fg);
  EXPECT_EQ(6, screen.WhereX()) << "clearing to the end of the row keeps the cursor";
  screen.GotoXY(9, 9);
  screen.Clear();
  EXPECT_EQ("", screen.RowText(1));
  EXPECT_EQ(7, screen.At(40, 20).bg);
  EXPECT_EQ(1, screen.WhereX());
  EXPECT_EQ(1, screen.WhereY());
  // 31 is 0x1F, and its low four bits are 15.
  screen.SetForeground(31);
  EXPECT_EQ(15, screen.foreground());
}

}  // namespace
