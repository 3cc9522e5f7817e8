// The small-window notice, wrapped to the window.
#include "console/small_window_notice.h"

#include <algorithm>
#include <vector>

// Fills lines greedily with the words of one sentence, cuts words too wide for the window, and
// joins as many lines as fit behind a clear of the terminal.
std::string SmallTerminalNotice(int columns, int rows) {
  const std::string text = "This window is " + std::to_string(columns) + " columns by " +
                           std::to_string(rows) +
                           " rows; the program needs at least 80 columns and 25 rows. "
                           "Please enlarge the window.";
  // A width of 0 would cut nothing off a word and the loop below would never end.
  const std::size_t width = static_cast<std::size_t>(columns > 0 ? columns : 1);
  std::vector<std::string> lines(1);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find(' ', start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    start = end + 1;
    for (;;) {
      std::string& line = lines.back();
      // The 1 is the space before the word. At width 5, "window" is cut to "windo" and "w" starts
      // the next line.
      const std::size_t needed = line.empty() ? word.size() : line.size() + 1 + word.size();
      if (needed <= width) {
        if (!line.empty()) line += ' ';
        line += word;
        break;
      }
      if (line.empty()) {  // a word wider than the window is cut
        line = word.substr(0, width);
        word.erase(0, width);
      }
      lines.emplace_back();
      if (word.empty()) break;
    }
  }
  std::string notice = "\x1b[0m\x1b[H\x1b[2J";
  const std::size_t shown = std::min(lines.size(), static_cast<std::size_t>(rows > 0 ? rows : 1));
  for (std::size_t i = 0; i < shown; ++i) {
    // No line end follows the last line, since on a full window it would scroll the first one
    // away.
    if (i > 0) notice += "\r\n";
    notice += lines[i];
  }
  return notice;
}
