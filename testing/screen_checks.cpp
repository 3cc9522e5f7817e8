// Screen checks for tests.
#include "testing/screen_checks.h"

#include <gtest/gtest.h>

// Turns a screen into text that tests can compare, and finds the highlight on it. Screen text and
// the text built from a map of expected rows share one form, a newline after each row from row 1
// on, so they compare as plain strings. The highlighted item's number follows from the highlight's
// row.
std::string ScreenText(const Screen& screen) {
  std::string text;
  int lastNonEmpty = 0;
  for (int row = 1; row <= Screen::kRows; ++row) {
    if (!screen.RowText(row).empty()) lastNonEmpty = row;
  }
  for (int row = 1; row <= lastNonEmpty; ++row) {
    text += screen.RowText(row);
    text += '\n';
  }
  return text;
}

std::string Rows(const std::map<int, std::string>& rows) {
  std::string text;
  // A blank last entry still gets its line here, whereas ScreenText drops blank rows at the
  // bottom.
  const int last = rows.empty() ? 0 : rows.rbegin()->first;
  for (int row = 1; row <= last; ++row) {
    const auto it = rows.find(row);
    // For a row of blanks only, npos + 1 wraps to 0 and leaves an empty line.
    if (it != rows.end()) text += it->second.substr(0, it->second.find_last_not_of(' ') + 1);
    text += '\n';
  }
  return text;
}

std::vector<std::string> RowsOf(const std::string& screenText) {
  std::vector<std::string> rows;
  std::string::size_type start = 0;
  while (start < screenText.size()) {
    const auto end = screenText.find('\n', start);
    rows.push_back(screenText.substr(start, end - start));
    start = end + 1;
  }
  return rows;
}

std::ostream& operator<<(std::ostream& out, const Highlight& h) {
  return out << "row " << h.row << ", column " << h.column << ", " << h.length << " cells";
}

Highlight FindHighlight(const Screen& screen) {
  Highlight h;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (cell.fg == 0 && cell.bg == 7) {
        // Row 0 means nothing found yet; length starts at 0 because this cell is counted below.
        if (h.row == 0) h = {row, column, 0};
        // A failed expectation doesn't stop the scan, so cells on further rows still add to
        // length.
        EXPECT_EQ(h.row, row) << "the highlight spans one row";
        ++h.length;
      }
    }
  }
  return h;
}

int HighlightedItem(const Screen& screen, int top) {
  const int row = FindHighlight(screen).row;
  // With top 5, row 7 is item 3; 0 means no highlight, or one just above top.
  return row == 0 ? 0 : row - top + 1;
}
