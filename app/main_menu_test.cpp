// The title screen and the main loop through the scripted console.
#include "app/main_menu.h"

#include <gtest/gtest.h>

#include "console/scripted_backend.h"
#include "testing/screen_checks.h"

namespace {

TEST(MainMenuTest, TitleScreen) {
  ScriptedBackend keys;
  std::string first;
  const Screen* seen = nullptr;
  Screen copy;
  keys.OnWait([&](const Screen& s) {
    if (first.empty()) {
      first = ScreenText(s);
      copy = s;
      seen = &copy;
    }
  });
  keys.Scan(scan::kEnd).Enter();
  Console console(keys);
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
  EXPECT_EQ(
      "\n"
      "       ZEM 5.6:  Subsetting and Format Conversion Program\n"
      "                             Version 3c\n"
      "\n"
      "              Free software under the MIT licence; no warranty.\n"
      "\n\n\n\n"
      "            Output a Subset of ZEM 5.6\n"
      "            Change the Format of a ZEM 5.6 ASCII File\n"
      "            Exit to DOS\n"
      "\n\n"
      "   Use cursor control keys for selection, <Enter> to select.\n"
      "\n\n\n"
      "  This program may be used to select and output a subset of\n"
      "   of the original ZEM 5.6 ASCII file or to convert a subset\n"
      "   into the desired format for use in a specific application.\n",
      first);
  ASSERT_NE(nullptr, seen);
  EXPECT_EQ(10, FindHighlight(*seen).row);
  for (int column = 1; column <= 80; ++column) {
    EXPECT_EQ(15, seen->At(column, 2).fg);
    EXPECT_EQ(0, seen->At(column, 2).bg);
  }
}

TEST(MainMenuTest, TheHighlightComesBackOnTheItemChosenLast) {
  ScriptedBackend keys;
  std::vector<int> rows;  // the highlighted row at every wait on the main screen
  keys.OnWait([&](const Screen& s) {
    if (s.RowText(3) == "                             Version 3c")
      rows.push_back(FindHighlight(s).row);
  });
  // The conversion, given up at its first prompt; Esc; the subsetting screen, which finds no
  // data set in the test's folder and waits for a key; then Exit.
  keys.Scan(scan::kDown).Enter().Enter().Esc().Enter().Code(' ').Scan(scan::kUp).Enter();
  Console console(keys);
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
  EXPECT_EQ((std::vector<int>{10, 11, 11, 10, 10, 12}), rows);
  EXPECT_EQ(0u, keys.remaining());
}

TEST(MainMenuTest, ExitToDosClearsTheScreenAndLeavesTheCursorOnRow13) {
  ScriptedBackend keys;
  keys.Scan(scan::kUp).Enter();
  Console console(keys);
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
  EXPECT_EQ("", ScreenText(console.screen()));
  EXPECT_EQ(1, console.WhereX());
  EXPECT_EQ(13, console.WhereY());
  EXPECT_EQ(0u, keys.remaining());
}

}  // namespace
