// Screen: the 80x25 cell grid the program draws on, with the write rules of a PC text screen.
//
// It does no I/O. Coordinates on its surface are 1-based columns and rows; the grid below is
// 0-based. Backends read the cells to paint them; the bell is counted, not sounded.
#ifndef ZEM56_CONSOLE_SCREEN_H_
#define ZEM56_CONSOLE_SCREEN_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t fg = 15;
  std::uint8_t bg = 0;
  friend bool operator==(const Cell& a, const Cell& b) {
    return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
  }
  friend bool operator!=(const Cell& a, const Cell& b) { return !(a == b); }
};

class Screen {
 public:
  static constexpr int kColumns = 80;
  static constexpr int kRows = 25;

  Screen();

  // All cells blank in the current colours; cursor to column 1, row 1.
  void Clear();
  // Blanks in the current colours from the cursor to column 80; the cursor stays.
  void ClearToEndOfLine();
  // A position off the screen is ignored.
  void GotoXY(int column, int row);
  int WhereX() const { return column_ + 1; }
  int WhereY() const { return row_ + 1; }

  // Foreground 0..15 (a larger value keeps its low four bits); background modulo 8.
  void SetForeground(int colour);
  void SetBackground(int colour);
  int foreground() const { return fg_; }
  int background() const { return bg_; }

  // Writes bytes at the cursor: 7 rings the bell, 8 moves one column left (not past 1),
  // 13 to column 1, 10 one row down; other bytes fill a cell. After column 80 writing goes
  // on at column 1 of the next row; below row 25 the screen scrolls up one row.
  void Write(std::string_view bytes);
  void Put(std::uint8_t byte);
  // Carriage return and line feed.
  void NewLine();

  const Cell& At(int column, int row) const { return cells_[Index(column - 1, row - 1)]; }
  // The characters of a row with its trailing blanks trimmed.
  std::string RowText(int row) const;

  // How many times the bell was rung since the screen was made.
  long bells() const { return bells_; }
  // How many times the whole screen was cleared since it was made.
  long clears() const { return clears_; }

 private:
  static int Index(int column0, int row0) { return row0 * kColumns + column0; }
  void LineFeed();
  void ScrollUp();

  std::array<Cell, kColumns * kRows> cells_;
  int column_ = 0;  // 0-based
  int row_ = 0;     // 0-based
  std::uint8_t fg_ = 15;
  std::uint8_t bg_ = 0;
  long bells_ = 0;
  long clears_ = 0;
};

#endif  // ZEM56_CONSOLE_SCREEN_H_
