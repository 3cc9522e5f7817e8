// The cell grid and its write rules.
#include "console/screen.h"

#include <algorithm>

// Keeps the picture as one array, row after row, and applies written bytes at a 0-based cursor.
// Write passes each byte to Put, which obeys a control or fills a cell; wrapping and line feeds
// both end in LineFeed, which scrolls on the last row.
Screen::Screen() { cells_.fill(Cell{}); }

void Screen::Clear() {
  cells_.fill(Cell{' ', fg_, bg_});
  column_ = 0;
  row_ = 0;
  ++clears_;
}

void Screen::ClearToEndOfLine() {
  for (int c = column_; c < kColumns; ++c) cells_[Index(c, row_)] = Cell{' ', fg_, bg_};
}

void Screen::GotoXY(int column, int row) {
  if (column < 1 || column > kColumns || row < 1 || row > kRows) return;
  column_ = column - 1;
  row_ = row - 1;
}

void Screen::SetForeground(int colour) { fg_ = static_cast<std::uint8_t>(colour & 0x0F); }

// In C++ the remainder of a negative number is not positive, so 8 is added: -1 gives 7, as does
// 15.
void Screen::SetBackground(int colour) { bg_ = static_cast<std::uint8_t>(((colour % 8) + 8) % 8); }

void Screen::Write(std::string_view bytes) {
  for (char c : bytes) Put(static_cast<std::uint8_t>(c));
}

void Screen::Put(std::uint8_t byte) {
  switch (byte) {
    case 7:
      ++bells_;
      return;
    case 8:
      if (column_ > 0) --column_;
      return;
    case 10:
      LineFeed();
      return;
    case 13:
      column_ = 0;
      return;
    default:
      break;
  }
  cells_[Index(column_, row_)] = Cell{byte, fg_, bg_};
  if (++column_ == kColumns) {
    column_ = 0;
    LineFeed();
  }
}

void Screen::NewLine() {
  column_ = 0;
  LineFeed();
}

void Screen::LineFeed() {
  if (row_ + 1 < kRows) {
    ++row_;
  } else {
    ScrollUp();
  }
}

void Screen::ScrollUp() {
  std::copy(cells_.begin() + kColumns, cells_.end(), cells_.begin());
  std::fill(cells_.end() - kColumns, cells_.end(), Cell{' ', fg_, bg_});
}

std::string Screen::RowText(int row) const {
  std::string text;
  for (int c = 0; c < kColumns; ++c)
    text.push_back(static_cast<char>(cells_[Index(c, row - 1)].ch));
  // On a blank row the search returns npos, and npos + 1 wraps to 0, so everything is erased.
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}
