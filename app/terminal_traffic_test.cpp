// What the program sends to the terminal: the first screen, each highlight move, each tick in
// a check list and each page turn are painted as the real terminal backend paints them, and
// their bytes held to bounds. The bounds leave the painter free to choose its cursor moves
// and colour changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "console/painter.h"
#include "console/scripted_backend.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "text/cp437.h"

namespace {

// A whole first screen fits in one small write.
constexpr std::size_t kFirstScreenLimit = 4096;
// What a highlight move, a tick or a page turn may send beside the glyphs of the cells it
// changes: cursor moves, colour changes and the cursor's last move.
constexpr std::size_t kMoveOverhead = 32;
// What a page turn may send more for each row it changes: a cursor move to the row's first
// change (at most 8 bytes, as ESC [ 25 ; 80 H).
constexpr std::size_t kRowOverhead = 8;

// The scripted keys, with every screen the program waits on painted as the terminal would be.
class PaintingBackend : public ScriptedBackend {
 public:
  KeyEvent WaitKey(const Screen& screen) override {
    std::string frame;
    painter_.Paint(screen, frame);
    frames.push_back(frame);
    screens.push_back(screen);
    keysLeft.push_back(remaining());
    return ScriptedBackend::WaitKey(screen);
  }
  std::vector<std::string> frames;
  std::vector<Screen> screens;
  std::vector<std::size_t> keysLeft;  // at each wait

 private:
  Painter painter_{true};
};

// The UTF-8 bytes of the glyphs of the cells where `after` differs from `before`, or of every
// cell that is not a plain blank when there is no `before`.
std::size_t GlyphBytesOfChangedCells(const Screen* before, const Screen& after) {
  std::size_t bytes = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = after.At(column, row);
      const bool changed = before != nullptr ? cell != before->At(column, row) : cell != Cell{};
      if (changed) bytes += cp437::Utf8Glyph(cell.ch).size();
    }
  }
  return bytes;
}

// The rows where `after` differs from `before`.
std::size_t ChangedRows(const Screen& before, const Screen& after) {
  std::size_t rows = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      if (after.At(column, row) != before.At(column, row)) {
        ++rows;
        break;
      }
    }
  }
  return rows;
}

TEST(TerminalTrafficTest, FirstMainScreenAndHighlightMoves) {
  PaintingBackend keys;
  // Down, Down, Down (round to the first item), Up (to the last), then Enter on "Exit".
  keys.Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kUp).Enter();
  Console console(keys);
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
  ASSERT_EQ(5u, keys.frames.size());

  const std::size_t firstScreen = keys.frames[0].size();
  EXPECT_LE(firstScreen, kFirstScreenLimit);
  EXPECT_GE(firstScreen, GlyphBytesOfChangedCells(nullptr, keys.screens[0]))
      << "every glyph on the screen is sent";

  for (std::size_t i = 1; i < keys.frames.size(); ++i) {
    const std::size_t recoloured = GlyphBytesOfChangedCells(&keys.screens[i - 1], keys.screens[i]);
    EXPECT_GT(recoloured, 0u) << "move " << i << " moves the highlight";
    EXPECT_LE(keys.frames[i].size(), recoloured + kMoveOverhead) << "move " << i;
  }
}

// A tick redraws its page after a clear of the screen, and a page turn draws the next page
// after one: neither sends more than the cells that differ from what the terminal shows.
TEST(TerminalTrafficTest, TicksAndPageTurnsInACheckList) {
  CurrentScratchFolder folder;
  ASSERT_TRUE(folder.ok());
  FixtureDataSet data;
  data.countries = 20;  // two pages of countries
  data.Write();

  PaintingBackend keys;
  keys.Enter().Enter();  // "Output a Subset", then "Select Countries"
  // What each key checked does: the keys queued up to it, its name, and whether it turns the
  // page (which may move the cursor to every row it changes).
  struct Checked {
    std::size_t queued;
    const char* what;
    bool pageTurn;
  };
  std::vector<Checked> checked;
  const auto mark = [&](const char* what, bool pageTurn) {
    checked.push_back({keys.remaining(), what, pageTurn});
  };
  keys.Enter();  // country 1
  mark("the tick of country 1", false);
  keys.Scan(scan::kDown).Enter();
  mark("the tick of country 2", false);
  keys.Scan(scan::kUp).Enter();
  mark("the untick of country 1", false);
  keys.Scan(scan::kEnd).Enter();
  mark("the turn to page 2", true);
  keys.Scan(scan::kDown).Enter();
  mark("the tick of country 15", false);
  keys.Scan(scan::kHome).Enter();
  mark("the turn back to page 1", true);
  keys.Esc().Esc().Scan(scan::kUp).Enter();  // back to the main menu, and "Exit"
  const std::size_t total = keys.remaining();
  Console console(keys);
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
  ASSERT_EQ(0u, keys.remaining());

  for (const Checked& key : checked) {
    // The wait right after the key was taken.
    std::size_t i = 0;
    while (i < keys.frames.size() && keys.keysLeft[i] != total - key.queued) ++i;
    ASSERT_LT(i, keys.frames.size()) << key.what;
    ASSERT_GT(i, 0u) << key.what;
    const Screen& before = keys.screens[i - 1];
    const Screen& after = keys.screens[i];
    const std::size_t changed = GlyphBytesOfChangedCells(&before, after);
    EXPECT_GT(changed, 0u) << key.what << " changes the screen";
    const std::size_t rows = key.pageTurn ? ChangedRows(before, after) : 0;
    EXPECT_LE(keys.frames[i].size(), changed + kMoveOverhead + rows * kRowOverhead) << key.what;
  }
}

}  // namespace
