// What the program sends to the terminal for its main screen: the first screen and each
// highlight move are painted as the real terminal backend paints them, and their bytes held to
// bounds. The bounds leave the painter free to choose its cursor moves and colour changes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/main_menu.h"
#include "console/cp437.h"
#include "console/painter.h"
#include "console/scripted_backend.h"

namespace {

// A whole first screen fits in one small write.
constexpr std::size_t kFirstScreenLimit = 4096;
// What a highlight move may send beside the glyphs of the cells it re-colours: cursor moves,
// colour changes and the cursor's last move.
constexpr std::size_t kMoveOverhead = 32;

// The scripted keys, with every screen the program waits on painted as the terminal would be.
class PaintingBackend : public ScriptedBackend {
 public:
  KeyEvent WaitKey(const Screen& screen) override {
    std::string frame;
    painter_.Paint(screen, frame);
    frames.push_back(frame);
    screens.push_back(screen);
    return ScriptedBackend::WaitKey(screen);
  }
  std::vector<std::string> frames;
  std::vector<Screen> screens;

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

}  // namespace
