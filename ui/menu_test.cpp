// The cursor-key menu through the scripted console.
#include "ui/menu.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "testing/screen_checks.h"

namespace {

// Runs the menu on a scripted console and checks the number it gives back together with the screen
// it leaves. RunMenu does the shared work: a test queues its keys, ending with Enter or Esc so
// that the menu returns, and gets back the result, the highlight found on the final screen and the
// screen itself. Tests that need the screen during the run set an OnWait handler before calling
// it.
MenuItems ThreeItems() {
  MenuItems items;
  items[1] = "Output a Subset of ZEM 5.6";
  items[2] = "Change the Format of a ZEM 5.6 ASCII File";
  items[3] = "Exit to DOS";
  return items;
}

struct MenuRun {
  std::int16_t result;
  Highlight highlight;
  // Held by value, because the console it comes from ends with RunMenu.
  Screen screen;
};

MenuRun RunMenu(ScriptedBackend& keys, const MenuItems& items, std::int16_t count,
                std::int16_t initial, std::int16_t column = 13, std::int16_t top = 10) {
  Console console(keys);
  // 99 is no possible choice in these menus, so a result that was never set would show.
  std::int16_t result = 99;
  ChooseFromMenu(console, result, count, column, top, items, initial);
  return {result, FindHighlight(console.screen()), console.screen()};
}

TEST(ChooseFromMenuTest, DrawsItemsHelpLineAndHighlight) {
  ScriptedBackend keys;
  std::string atFirstWait;
  int cursorColumn = 0, cursorRow = 0;
  keys.OnWait([&](const Screen& s) {
    if (atFirstWait.empty()) atFirstWait = ScreenText(s);
    cursorColumn = s.WhereX();
    cursorRow = s.WhereY();
  });
  keys.Enter();
  const MenuRun run = RunMenu(keys, ThreeItems(), 3, 0);
  // Nine line ends put the first item on row 10, and twelve blanks put it in column 13.
  EXPECT_EQ(std::string(9, '\n') +
                "            Output a Subset of ZEM 5.6\n"
                "            Change the Format of a ZEM 5.6 ASCII File\n"
                "            Exit to DOS\n"
                "\n\n"
                "   Use cursor control keys for selection, <Enter> to select.\n",
            atFirstWait);
  EXPECT_EQ(1, run.result);
  EXPECT_EQ(10, run.highlight.row);
  EXPECT_EQ(13, run.highlight.column);
  EXPECT_EQ(26, run.highlight.length) << "exactly the item's text";
  EXPECT_EQ(13, cursorColumn) << "the cursor stands on the item's first character";
  EXPECT_EQ(10, cursorRow);
  // The second item, on row 11, must keep the normal colours.
  EXPECT_EQ(15, run.screen.At(13, 11).fg);
  EXPECT_EQ(0, run.screen.At(13, 11).bg);
}

TEST(ChooseFromMenuTest, InitialChoice) {
  const struct {
    std::int16_t initial;
    std::int16_t expected;
  } kCases[] = {{0, 1}, {-4, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 3}, {300, 3}};
  // Values above count, 4 and 300, end on item 3; those below 1 end on item 1.
  for (const auto& c : kCases) {
    ScriptedBackend keys;
    keys.Enter();
    EXPECT_EQ(c.expected, RunMenu(keys, ThreeItems(), 3, c.initial).result) << c.initial;
  }
}

TEST(ChooseFromMenuTest, MovementKeys) {
  const struct {
    std::vector<std::uint8_t> scans;
    std::int16_t initial;
    std::int16_t expected;
  } kCases[] = {
      {{scan::kUp}, 1, 3},
      {{scan::kLeft}, 1, 3},
      {{scan::kDown}, 3, 1},
      {{scan::kRight}, 3, 1},
      {{scan::kDown}, 1, 2},
      {{scan::kUp}, 3, 2},
      {{scan::kHome}, 3, 1},
      {{scan::kPageUp}, 2, 1},
      {{scan::kEnd}, 1, 3},
      {{scan::kPageDown}, 1, 3},
      {{scan::kDown, scan::kDown, scan::kDown, scan::kLeft}, 1, 3},
  };
  // The last case wraps both ways: from item 1 three Downs go to 2, 3 and 1, and Left goes back to
  // 3.
  for (const auto& c : kCases) {
    ScriptedBackend keys;
    for (auto s : c.scans) keys.Scan(s);
    keys.Enter();
    const MenuRun run = RunMenu(keys, ThreeItems(), 3, c.initial);
    EXPECT_EQ(c.expected, run.result) << "initial " << c.initial;
    // Item 1 is drawn on row 10, so item n stands on row 9 + n.
    EXPECT_EQ(9 + c.expected, run.highlight.row) << "after Enter the item stays highlighted";
  }
}

TEST(ChooseFromMenuTest, EscGivesZeroWhereverTheHighlightIs) {
  ScriptedBackend keys;
  keys.Scan(scan::kDown).Esc();
  const MenuRun run = RunMenu(keys, ThreeItems(), 3, 0);
  EXPECT_EQ(0, run.result);
  // Down has moved the highlight to item 2 on row 11, yet the result is 0.
  EXPECT_EQ(11, run.highlight.row);
}

TEST(ChooseFromMenuTest, OtherKeysChangeNothing) {
  ScriptedBackend keys;
  std::vector<std::string> screens;
  // The text alone does not show where the highlight is, so the background of each of the 80 by 25
  // cells joins the record.
  keys.OnWait([&](const Screen& s) {
    std::string cells;
    for (int r = 1; r <= 25; ++r)
      for (int c = 1; c <= 80; ++c) cells += static_cast<char>(s.At(c, r).bg);
    screens.push_back(ScreenText(s) + cells);
  });
  // Code 10 is a line feed, not the 13 of Enter. The three scan codes get past the leading 0 and
  // are then turned down by IsMenuScan.
  keys.Type("a7 \t\b").Code(10).Scan(scan::kF1).Scan(scan::kInsert).Scan(scan::kDelete).Enter();
  const MenuRun run = RunMenu(keys, ThreeItems(), 3, 2);
  EXPECT_EQ(2, run.result);
  for (const auto& s : screens) EXPECT_EQ(screens.front(), s);
  EXPECT_EQ(0, run.screen.bells());
}

TEST(ChooseFromMenuTest, OneItemMenu) {
  MenuItems items;
  items[1] = "Only";
  // With one item, first and last are the same, so wrapping and jumping both stay on 1.
  for (std::uint8_t s : {scan::kUp, scan::kDown, scan::kHome, scan::kEnd}) {
    ScriptedBackend keys;
    keys.Scan(s).Enter();
    const MenuRun run = RunMenu(keys, items, 1, 0, 9, 7);
    EXPECT_EQ(1, run.result);
    EXPECT_EQ(7, run.highlight.row);
    EXPECT_EQ("   Use cursor control keys for selection, <Enter> to select.",
              run.screen.RowText(10));
  }
}

TEST(ChooseFromMenuTest, HighlightCoversTrailingBlanksAndNothingForAnEmptyItem) {
  MenuItems items;
  items[1] = "X  ";
  items[2] = "";
  ScriptedBackend keys;
  keys.Enter();
  EXPECT_EQ(3, RunMenu(keys, items, 2, 1).highlight.length);
  ScriptedBackend more;
  more.Scan(scan::kDown).Enter();
  const MenuRun run = RunMenu(more, items, 2, 1);
  EXPECT_EQ(2, run.result) << "Enter on an empty item still gives its number";
  // Writing an empty item colours no cell, and item 1 has been rewritten in normal colours, so
  // there is no highlight to find and the row is 0.
  EXPECT_EQ(0, run.highlight.row);
}

TEST(ChooseFromMenuTest, SixteenItemsAtRowFiveHaveTheirHelpLineOnRow23) {
  MenuItems items;
  for (int i = 1; i <= 16; ++i) items[i] = "item " + std::to_string(i);
  ScriptedBackend keys;
  keys.Esc();
  // The items fill rows 5 to 20, and the help line goes to 5 + 16 + 2 = 23.
  const MenuRun run = RunMenu(keys, items, 16, 0, 13, 5);
  EXPECT_EQ("            item 16", run.screen.RowText(20));
  EXPECT_EQ("", run.screen.RowText(21));
  EXPECT_EQ("   Use cursor control keys for selection, <Enter> to select.", run.screen.RowText(23));
}

}  // namespace
