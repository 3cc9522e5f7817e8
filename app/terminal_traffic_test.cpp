// What the program sends to the terminal for its main screen: the first screen and one
// highlight move are painted as the real terminal backend paints them, and their bytes
// counted. The counts are exact (they depend only on the screen), so they are asserted.
#include <gtest/gtest.h>

#include "app/main_menu.h"
#include "console/painter.h"
#include "console/scripted_backend.h"

namespace {

// The scripted keys, with every screen the program waits on painted as the terminal would be.
class PaintingBackend : public ScriptedBackend {
 public:
  KeyEvent WaitKey(const Screen& screen) override {
    std::string frame;
    painter_.Paint(screen, frame);
    frames.push_back(frame);
    return ScriptedBackend::WaitKey(screen);
  }
  std::vector<std::string> frames;

 private:
  Painter painter_{true};
};

TEST(TerminalTrafficTest, FirstMainScreenAndOneHighlightMove) {
  PaintingBackend keys;
  keys.Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kUp).Enter();
  Console console(keys);
  AppContext app(console);
  MainMenu(app);
  ASSERT_EQ(5u, keys.frames.size());
  const std::size_t firstScreen = keys.frames[0].size();
  EXPECT_LE(firstScreen, 4096u);
  EXPECT_EQ(521u, firstScreen);
  // Down, Down, Down (back to item 1), Up (to item 3). A move repaints the cells of the item
  // it leaves and of the item it reaches, and a few bytes of cursor moves and colours.
  const struct {
    std::size_t bytes;
    std::size_t repaintedCells;
  } kMoves[] = {{86, 26 + 41}, {79, 41 + 11}, {64, 11 + 26}, {57, 26 + 11}};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(kMoves[i].bytes, keys.frames[i + 1].size()) << "move " << i + 1;
    EXPECT_LE(keys.frames[i + 1].size() - kMoves[i].repaintedCells, 28u) << "move " << i + 1;
  }
}

}  // namespace
