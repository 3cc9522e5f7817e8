// Tests of the small-window notice's wrapping.
#include "console/small_window_notice.h"

#include <gtest/gtest.h>

namespace {

// Undoes the wrapping to check it: the notice is split at its line ends, each line is held to the
// width, and the pieces joined with spaces must give back the sentence.
TEST(SmallTerminalNoticeTest, WrapsToTheWindow) {
  const std::string notice = SmallTerminalNotice(30, 24);
  EXPECT_EQ(0u, notice.find("\x1b[0m\x1b[H\x1b[2J"));
  std::size_t start = std::string("\x1b[0m\x1b[H\x1b[2J").size();
  std::string text;
  int lines = 0;
  while (start <= notice.size()) {
    std::size_t end = notice.find("\r\n", start);
    if (end == std::string::npos) end = notice.size();
    const std::string line = notice.substr(start, end - start);
    EXPECT_LE(line.size(), 30u) << line;
    text += (text.empty() ? "" : " ") + line;
    ++lines;
    // For the last line end is the size of the notice, so start lands past it and the loop stops.
    start = end + 2;
  }
  EXPECT_EQ(
      "This window is 30 columns by 24 rows; the program needs at least 80 columns and 25 rows. "
      "Please enlarge the window.",
      text);
  EXPECT_EQ(4, lines);

  // A tiny window shows what fits.
  EXPECT_EQ("\x1b[0m\x1b[H\x1b[2JThis\r\nwindo", SmallTerminalNotice(5, 2));
}

}  // namespace
