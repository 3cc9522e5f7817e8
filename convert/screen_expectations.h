// Helpers for the conversion screens' tests: the expected screen text from its rows, and
// where the menu highlight stands.
#ifndef ZEM56_CONVERT_SCREEN_EXPECTATIONS_H_
#define ZEM56_CONVERT_SCREEN_EXPECTATIONS_H_

#include <map>
#include <string>

#include "console/screen.h"

// The text ScreenText gives for a screen that holds exactly these rows (row number to text),
// trailing blanks trimmed as ScreenText trims them.
inline std::string Rows(const std::map<int, std::string>& rows) {
  std::string text;
  const int last = rows.empty() ? 0 : rows.rbegin()->first;
  for (int row = 1; row <= last; ++row) {
    const auto it = rows.find(row);
    if (it != rows.end()) text += it->second.substr(0, it->second.find_last_not_of(' ') + 1);
    text += '\n';
  }
  return text;
}

// The cells shown black on light grey: their row, first column and number; row 0 if none.
struct Highlight {
  int row = 0, column = 0, length = 0;
  friend bool operator==(const Highlight& a, const Highlight& b) {
    return a.row == b.row && a.column == b.column && a.length == b.length;
  }
};

inline Highlight FindHighlight(const Screen& screen) {
  Highlight h;
  for (int row = 1; row <= Screen::kRows; ++row) {
    for (int column = 1; column <= Screen::kColumns; ++column) {
      const Cell& cell = screen.At(column, row);
      if (cell.fg == 0 && cell.bg == 7) {
        if (h.row == 0) h = {row, column, 0};
        ++h.length;
      }
    }
  }
  return h;
}

inline std::ostream& operator<<(std::ostream& out, const Highlight& h) {
  return out << "row " << h.row << ", column " << h.column << ", " << h.length << " cells";
}

#endif  // ZEM56_CONVERT_SCREEN_EXPECTATIONS_H_
