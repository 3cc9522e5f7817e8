// Screen checks for tests: the text of a screen, the text of a screen from its rows, a
// screen's text cut into rows, and where the highlight stands.
#ifndef ZEM56_TESTING_SCREEN_CHECKS_H_
#define ZEM56_TESTING_SCREEN_CHECKS_H_

#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "console/screen.h"

// The rows of the screen, trailing blanks trimmed, one per line; trailing empty rows dropped.
std::string ScreenText(const Screen& screen);

// The text ScreenText gives for a screen that holds exactly these rows (row number to text),
// trailing blanks trimmed as ScreenText trims them.
std::string Rows(const std::map<int, std::string>& rows);

// The rows of a text that ScreenText gave, the first row first.
std::vector<std::string> RowsOf(const std::string& screenText);

// The cells shown black on light grey: their row, first column and number; row 0 if none.
// The highlight spans one row; a test fails when cells on two rows show it.
struct Highlight {
  int row = 0, column = 0, length = 0;
  friend bool operator==(const Highlight& a, const Highlight& b) {
    return a.row == b.row && a.column == b.column && a.length == b.length;
  }
};
std::ostream& operator<<(std::ostream& out, const Highlight& h);

Highlight FindHighlight(const Screen& screen);

// The item of a menu whose first item stands on row top that shows the highlight; 0 if none.
int HighlightedItem(const Screen& screen, int top);

#endif  // ZEM56_TESTING_SCREEN_CHECKS_H_
