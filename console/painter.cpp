// Painting the screen model onto a terminal with ECMA-48 sequences.
#include "console/painter.h"

#include <algorithm>

#include "text/cp437.h"

namespace {

constexpr int kColumns = Screen::kColumns;
constexpr int kRows = Screen::kRows;
// Erasing the rest of a row costs three bytes; it pays once that many cells change to blanks.
constexpr int kEraseMinimum = 3;

bool IsBlank(const Cell& cell) { return cell.ch == ' ' || cell.ch == 0; }

// Two cells look alike when they show the same: a blank shows only its background.
bool LookAlike(const Cell& a, const Cell& b) {
  if (IsBlank(a) && IsBlank(b)) return a.bg == b.bg;
  return a == b;
}

int SgrForeground(int fg) { return fg < 8 ? 30 + fg : 90 + (fg - 8); }
int SgrBackground(int bg) { return 40 + bg; }

// A control sequence with one count that 1 may leave out: ESC [ n letter.
std::string Csi(int count, char letter) {
  std::string s = "\x1b[";
  if (count != 1) s += std::to_string(count);
  s += letter;
  return s;
}

std::string Absolute(int row, int column) {
  std::string s = "\x1b[";
  if (row > 0 || column > 0) s += std::to_string(row + 1);
  if (column > 0) s += ';' + std::to_string(column + 1);
  s += 'H';
  return s;
}

}  // namespace

void Painter::Paint(const Screen& screen, std::string& out) {
  // A screen that was cleared is painted by its changes like any other, unless the terminal
  // may hold what the program did not paint.
  if (screen.clears() != clears_) {
    clears_ = screen.clears();
    if (repaintAfterClear_) valid_ = false;
    repaintAfterClear_ = false;
  }
  if (valid_) {
    PaintChanges(screen, out);
  } else {
    PaintAll(screen, out);
  }
  const int row = std::clamp(screen.WhereY(), 1, kRows) - 1;
  const int column = std::clamp(screen.WhereX(), 1, kColumns) - 1;
  MoveTo(row, column, out);

  const long bells = screen.bells();
  if (bells > bells_)
    out.append(static_cast<std::size_t>(std::min(bells - bells_, kMaxBellsPerPaint)), '\a');
  bells_ = bells;
}

void Painter::PaintAll(const Screen& screen, std::string& out) {
  // Clear in the colours most cells have, so that the fewest cells need painting after.
  int bgCount[8] = {};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) ++bgCount[screen.At(c, r).bg & 7];
  }
  const int bg = static_cast<int>(std::max_element(bgCount, bgCount + 8) - bgCount);
  int fgCount[16] = {};
  for (int r = 1; r <= kRows; ++r) {
    for (int c = 1; c <= kColumns; ++c) {
      const Cell& cell = screen.At(c, r);
      if (!IsBlank(cell) && cell.bg == bg) ++fgCount[cell.fg & 15];
    }
  }
  int fg = static_cast<int>(std::max_element(fgCount, fgCount + 16) - fgCount);
  if (fgCount[fg] == 0) fg = 15;

  out += "\x1b[0;" + std::to_string(SgrForeground(fg)) + ';' + std::to_string(SgrBackground(bg)) +
         "m\x1b[H\x1b[2J";
  shown_.fill(Cell{' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)});
  row_ = 0;
  column_ = 0;
  fg_ = fg;
  bg_ = bg;
  valid_ = true;
  PaintChanges(screen, out);
}

void Painter::PaintChanges(const Screen& screen, std::string& out) {
  for (int r = 0; r < kRows; ++r) {
    // Where the blanks at the end of the row begin, if they share one background.
    const Cell& last = screen.At(kColumns, r + 1);
    int blankTail = kColumns;
    if (IsBlank(last)) {
      while (blankTail > 0) {
        const Cell& cell = screen.At(blankTail, r + 1);
        if (!IsBlank(cell) || cell.bg != last.bg) break;
        --blankTail;
      }
    }
    for (int c = 0; c < kColumns; ++c) {
      Cell& shown = shown_[static_cast<std::size_t>(r * kColumns + c)];
      const Cell& wanted = screen.At(c + 1, r + 1);
      if (LookAlike(shown, wanted)) continue;
      if (c >= blankTail) {
        int changes = 0;
        for (int t = c; t < kColumns; ++t) {
          if (!LookAlike(shown_[static_cast<std::size_t>(r * kColumns + t)], wanted)) ++changes;
        }
        if (changes >= kEraseMinimum) {
          MoveTo(r, c, out);
          SetColours(fg_, wanted.bg, out);
          out += "\x1b[K";
          std::fill(&shown, &shown + (kColumns - c), wanted);
          break;
        }
      }
      PutCell(r, c, wanted, out);
    }
  }
}

void Painter::PutCell(int row, int column, const Cell& cell, std::string& out) {
  MoveTo(row, column, out);
  // A blank shows no foreground, so the current one serves.
  SetColours(IsBlank(cell) ? fg_ : cell.fg, cell.bg, out);
  AppendGlyph(cell.ch, out);
  shown_[static_cast<std::size_t>(row * kColumns + column)] = cell;
  // With autowrap off the cursor stays on the last column, but some terminals keep a pending
  // wrap there; after the last column only a carriage return or an absolute move is trusted.
  column_ = column + 1 < kColumns ? column + 1 : -1;
}

void Painter::MoveTo(int row, int column, std::string& out) {
  if (row == row_ && column == column_) return;
  std::string best = Absolute(row, column);
  if (row_ >= 0) {
    std::string relative;
    int from = column_;
    if (from < 0 || (column == 0 && from != 0)) {
      relative += '\r';
      from = 0;
    }
    const int down = row - row_;
    if (down > 0) {
      const std::string csi = Csi(down, 'B');
      if (static_cast<std::size_t>(down) <= csi.size()) {
        relative.append(static_cast<std::size_t>(down), '\n');
      } else {
        relative += csi;
      }
    } else if (down < 0) {
      relative += Csi(-down, 'A');
    }
    const int right = column - from;
    if (right > 0) {
      const std::string forward = Csi(right, 'C');
      // Writing again what a few cells already show can be shorter than moving over them.
      std::string rewrite;
      bool rewriteIsShorter = down == 0;
      for (int c = from; rewriteIsShorter && c < column; ++c) {
        const Cell& cell = shown_[static_cast<std::size_t>(row * kColumns + c)];
        AppendGlyph(cell.ch, rewrite);
        rewriteIsShorter =
            cell.bg == bg_ && (IsBlank(cell) || cell.fg == fg_) && rewrite.size() < forward.size();
      }
      relative += rewriteIsShorter ? rewrite : forward;
    } else if (right < 0) {
      const std::string back = Csi(-right, 'D');
      const std::string again = '\r' + Csi(column, 'C');
      relative += back.size() <= again.size() ? back : again;
    }
    if (relative.size() < best.size()) best = relative;
  }
  out += best;
  row_ = row;
  column_ = column;
}

void Painter::SetColours(int fg, int bg, std::string& out) {
  if (fg == fg_ && bg == bg_) return;
  out += "\x1b[";
  if (fg != fg_) out += std::to_string(SgrForeground(fg));
  if (fg != fg_ && bg != bg_) out += ';';
  if (bg != bg_) out += std::to_string(SgrBackground(bg));
  out += 'm';
  fg_ = fg;
  bg_ = bg;
}

void Painter::AppendGlyph(std::uint8_t ch, std::string& out) const {
  if (utf8_) {
    out += cp437::Utf8Glyph(ch);
  } else {
    out += cp437::AsciiStandIn(ch);
  }
}
