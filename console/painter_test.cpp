// Tests of the painter: the exact bytes for small changes, and a small terminal that plays
// the bytes back, so that whatever the painter sends is checked against the screen model.
#include "console/painter.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "text/cp437.h"

namespace {

// Checks the painter both by exact byte strings for small changes and by replaying a random run on
// a model terminal, whose cells are then compared with the Screen. A Painter compares against its
// own last paint, so a test's expected bytes depend on the paints before, and the first paint
// takes up the full clear. Here the colours come before the erase, because erased cells take the
// current background.
constexpr const char* kClear = "\x1b[0;97;40m\x1b[H\x1b[2J";

// A terminal with autowrap off that understands exactly the sequences the painter may send,
// and fails the test on anything else.
class PlaybackTerminal {
 public:
  // Here ch is a code point, not a code page byte, and -1 means no colour has been set. Screen
  // backgrounds are 0 to 7, so a cell erased or drawn before a background was chosen fails the
  // comparison.
  struct Cell {
    char32_t ch = ' ';
    int fg = -1;
    int bg = -1;
  };

  // Each branch moves i past what it used. An ASSERT leaves only this function, so a caller that
  // must stop has to check HasFailure.
  void Play(const std::string& bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
      const auto b = static_cast<unsigned char>(bytes[i]);
      if (b == 0x1B) {
        i = Control(bytes, i);
      } else if (b == '\r') {
        column_ = 0;
        ++i;
      } else if (b == '\n') {
        // Rows count from 0, so a feed is accepted from rows 0 to 23. It keeps the column;
        // returning to the left edge takes a separate carriage return.
        ASSERT_LT(row_, Screen::kRows - 1) << "a line feed on the last row scrolls";
        ++row_;
        ++i;
      } else if (b == '\a') {
        ++bells_;
        ++i;
      } else {
        ASSERT_GE(b, 0x20) << "control byte " << int{b};
        char32_t cp = b;
        int extra = 0;
        // The lead byte gives the top bits and the number of bytes to follow, six bits each. For
        // e2 94 80, cp goes 0x2, 0x94, 0x2500.
        if (b >= 0xE0) {
          cp = b & 0x0F;
          extra = 2;
        } else if (b >= 0xC0) {
          cp = b & 0x1F;
          extra = 1;
        }
        ++i;
        for (; extra > 0; --extra) cp = (cp << 6) | (static_cast<unsigned char>(bytes[i++]) & 0x3F);
        At(row_, column_) = Cell{cp, fg_, bg_};
        // With autowrap off the cursor stays on the last column, so a further glyph without a move
        // would overwrite that cell.
        if (column_ < Screen::kColumns - 1) ++column_;
      }
    }
  }

  Cell& At(int row, int column) { return cells_[static_cast<std::size_t>(row * 80 + column)]; }
  int row() const { return row_; }
  int column() const { return column_; }
  long bells() const { return bells_; }

 private:
  // Takes the index of the escape byte and returns the index after the final letter. An empty
  // parameter counts as 0 and one is pushed even when there are none, so params[0] exists. The
  // checks are EXPECTs because an ASSERT cannot be used in a function that returns a value.
  std::size_t Control(const std::string& bytes, std::size_t i) {
    EXPECT_EQ('[', bytes[i + 1]);
    i += 2;
    std::vector<int> params;
    std::string number;
    for (; i < bytes.size() && (std::isdigit(bytes[i]) || bytes[i] == ';'); ++i) {
      if (bytes[i] == ';') {
        params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
        number.clear();
      } else {
        number += bytes[i];
      }
    }
    params.push_back(number.empty() ? 0 : std::atoi(number.c_str()));
    const char final = bytes[i];
    // A missing or zero count means 1 for cursor moves. J, K and m read params directly, since 0
    // has its own meaning there.
    const int n = std::max(params[0], 1);
    switch (final) {
      case 'H':
        // Parameters are 1-based: "\x1b[3;5H" sets row_ 2 and column_ 4, and "\x1b[2H" sets row_ 1
        // and column_ 0.
        row_ = n - 1;
        column_ = params.size() > 1 ? std::max(params[1], 1) - 1 : 0;
        break;
      case 'A':
        row_ = std::max(row_ - n, 0);
        break;
      case 'B':
        row_ = std::min(row_ + n, Screen::kRows - 1);
        break;
      case 'C':
        column_ = std::min(column_ + n, Screen::kColumns - 1);
        break;
      case 'D':
        column_ = std::max(column_ - n, 0);
        break;
      case 'J':
        EXPECT_EQ(2, params[0]);
        // Erasing leaves the cursor alone, which is why the clear sequence also homes it.
        for (auto& cell : cells_) cell = Cell{' ', fg_, bg_};
        break;
      case 'K':
        EXPECT_EQ(0, params[0]);
        for (int c = column_; c < Screen::kColumns; ++c) At(row_, c) = Cell{' ', fg_, bg_};
        break;
      case 'm':
        // Parameters apply in order: 0;97;40 first forgets both colours, then sets foreground 15
        // and background 0.
        for (int p : params) {
          if (p == 0) {
            fg_ = bg_ = -1;
          } else if (p >= 30 && p <= 37) {
            fg_ = p - 30;
          } else if (p >= 90 && p <= 97) {
            fg_ = p - 90 + 8;
          } else if (p >= 40 && p <= 47) {
            bg_ = p - 40;
          } else {
            ADD_FAILURE() << "SGR " << p;
          }
        }
        break;
      default:
        ADD_FAILURE() << "control sequence ending in " << final;
    }
    return i + 1;
  }

  std::array<Cell, 80 * 25> cells_{};
  int row_ = 0;
  int column_ = 0;
  int fg_ = -1;
  int bg_ = -1;
  long bells_ = 0;
};

// Fails unless the terminal shows the screen: every glyph, every colour that shows, the cursor.
void ExpectShows(PlaybackTerminal& term, const Screen& screen) {
  for (int r = 1; r <= Screen::kRows; ++r) {
    for (int c = 1; c <= Screen::kColumns; ++c) {
      const Cell& want = screen.At(c, r);
      const PlaybackTerminal::Cell& got = term.At(r - 1, c - 1);
      // ASSERT stops at the first wrong cell, so one slip does not report up to 2000 of them.
      ASSERT_EQ(cp437::CodePoint(want.ch), got.ch) << "column " << c << ", row " << r;
      ASSERT_EQ(want.bg, got.bg) << "column " << c << ", row " << r;
      // The painter may leave any foreground under a blank, so it is compared only where a glyph
      // shows.
      if (got.ch != ' ') {
        ASSERT_EQ(want.fg, got.fg) << "column " << c << ", row " << r;
      }
    }
  }
  EXPECT_EQ(screen.WhereY() - 1, term.row());
  EXPECT_EQ(screen.WhereX() - 1, term.column());
}

// Painting also updates what the painter remembers, so tests call this and drop the result just to
// set a starting point.
std::string PaintOf(Painter& painter, const Screen& screen) {
  std::string out;
  painter.Paint(screen, out);
  return out;
}

// A new Screen is blank in the colours of the clear, so nothing follows it. After "Hi" the
// terminal's cursor is already at column 7, where the model's is, so no closing move is expected.
TEST(PainterTest, FirstPaintClearsThenDrawsOnlyWhatIsNotBlank) {
  Screen screen;
  Painter painter(true);
  EXPECT_EQ(kClear, PaintOf(painter, screen));
  EXPECT_EQ("", PaintOf(painter, screen)) << "nothing changed";

  screen.GotoXY(5, 3);
  screen.Write("Hi");
  painter.Invalidate();
  EXPECT_EQ(std::string(kClear) + "\x1b[3;5HHi", PaintOf(painter, screen));
}

TEST(PainterTest, OnlyChangedCells) {
  Screen screen;
  screen.GotoXY(1, 2);
  screen.Write("Hello, world");
  Painter painter(true);
  PaintOf(painter, screen);

  // The cases share one screen and painter, so each starts where the one before ended and their
  // order matters. The first goes from column 13 to 8, five to the left. In "Jelp" the unchanged
  // "el" is sent again, being shorter than a cursor move over it.
  const struct {
    const char* name;
    void (*change)(Screen&);
    const char* bytes;
  } cases[] = {
      // The cursor stands after "world" at column 13, row 2.
      {"one letter", [](Screen& s) { s.GotoXY(8, 2), s.Write("W"); }, "\x1b[5DW"},
      {"cursor only, back", [](Screen& s) { s.GotoXY(1, 2); }, "\r"},
      {"cursor only, two rows down", [](Screen& s) { s.GotoXY(1, 4); }, "\n\n"},
      {"cursor to the top left", [](Screen& s) { s.GotoXY(1, 1); }, "\x1b[H"},
      {"far", [](Screen& s) { s.GotoXY(70, 20); }, "\x1b[20;70H"},
      {"two letters a gap apart",
       [](Screen& s) { s.GotoXY(1, 2), s.Write("J"), s.GotoXY(4, 2), s.Write("p"); },
       "\x1b[2HJelp"},
      {"row erased", [](Screen& s) { s.GotoXY(1, 2), s.ClearToEndOfLine(); }, "\r\x1b[K"},
      {"bells", [](Screen& s) { s.Write("\a\a"); }, "\a\a"},
      {"many bells", [](Screen& s) { s.Write(std::string(10, '\a')); }, "\a\a\a"},
  };
  for (const auto& c : cases) {
    c.change(screen);
    EXPECT_EQ(c.bytes, PaintOf(painter, screen)) << c.name;
  }
}

// Clearing and rewriting the same text leaves the grid equal to what was last painted. With
// "Menus" only the fifth cell differs, and the cursor already stands there.
TEST(PainterTest, AClearedScreenSendsOnlyWhatChanged) {
  Screen screen;
  screen.Write("Menu");
  Painter painter(true);
  PaintOf(painter, screen);
  screen.Clear();
  screen.Write("Menu");
  EXPECT_EQ("", PaintOf(painter, screen)) << "the terminal shows it already";
  screen.Clear();
  screen.Write("Menus");
  EXPECT_EQ("s", PaintOf(painter, screen));
}

// The request outlasts a paint with no clear before it, is used up by the first paint after a
// clear, and then no longer affects later ones.
TEST(PainterTest, AfterOutputOverTheTerminalTheNextClearedScreenIsPaintedWhole) {
  Screen screen;
  screen.Write("Menu");
  Painter painter(true);
  PaintOf(painter, screen);
  // What else was written to the terminal (an output file that is the terminal) must go, but
  // only once the screen it came over is cleared.
  painter.RepaintAfterClear();
  screen.GotoXY(1, 2);
  screen.Write("Subsetting");
  EXPECT_EQ("\r\nSubsetting", PaintOf(painter, screen));
  screen.Clear();
  screen.Write("Menu");
  EXPECT_EQ(std::string(kClear) + "Menu", PaintOf(painter, screen));
  EXPECT_EQ("", PaintOf(painter, screen));
  screen.Clear();
  screen.Write("Menu");
  EXPECT_EQ("", PaintOf(painter, screen)) << "a later clear sends only what changed";
}

TEST(PainterTest, Colours) {
  // Colours 15 on 0 are what the clear leaves, so they need no change. Foregrounds from 8 up start
  // at code 90, so 12 gives 94; background 15 is stored as 15 modulo 8, which is 7, and gives 47.
  const struct {
    int fg, bg;
    const char* bytes;  // painting "x" at the top left of a cleared screen
  } cases[] = {
      {15, 0, "x"},           {7, 0, "\x1b[37mx"},     {0, 7, "\x1b[30;47mx"},
      {8, 0, "\x1b[90mx"},    {12, 1, "\x1b[94;41mx"}, {15, 15, "\x1b[47mx"},
      {1, 4, "\x1b[31;44mx"},
  };
  for (const auto& c : cases) {
    Screen screen;
    Painter painter(true);
    PaintOf(painter, screen);
    screen.SetForeground(c.fg);
    screen.SetBackground(c.bg);
    screen.Write("x");
    screen.GotoXY(2, 1);
    EXPECT_EQ(c.bytes, PaintOf(painter, screen)) << c.fg << " on " << c.bg;
  }

  // A blank shows no foreground: no colour change for it.
  Screen screen;
  screen.Write("ab");
  Painter painter(true);
  PaintOf(painter, screen);
  screen.GotoXY(1, 1);
  screen.SetForeground(3);
  screen.Write(" ");
  EXPECT_EQ("\r ", PaintOf(painter, screen));
}

TEST(PainterTest, GlyphsOfTheCodePage) {
  Screen screen;
  screen.Write("\x82\xc4\x01\xdbZ");
  // A string literal handed to Write ends at its first zero byte, so byte 0 has to go in through
  // Put.
  screen.Put(0);
  screen.Put(0x7f);
  EXPECT_EQ(std::string(kClear) + "\xc3\xa9\xe2\x94\x80\xe2\x98\xba\xe2\x96\x88Z \xe2\x8c\x82",
            [&] {
              Painter painter(true);
              return PaintOf(painter, screen);
            }());
  // Each cell must still give exactly one character, or the columns after it would shift: seven
  // bytes in, seven characters out.
  Painter ascii(false);
  EXPECT_EQ(std::string(kClear) + "e-o#Z ^", PaintOf(ascii, screen));
}

TEST(PainterTest, LastColumnIsLeftByAnAbsoluteMoveOrCarriageReturn) {
  Screen screen;
  Painter painter(true);
  PaintOf(painter, screen);
  screen.GotoXY(79, 1);
  screen.Write("ab");  // the model's cursor wraps to column 1, row 2
  // From column 1 to 79 is 78 steps right. After "b" the terminal stays on column 80 while the
  // model has wrapped, so the painter has to send the move to row 2 itself.
  EXPECT_EQ("\x1b[78Cab\r\n", PaintOf(painter, screen));
  screen.GotoXY(80, 1);
  screen.Write("c");
  EXPECT_EQ("\x1b[1;80Hc\r\n", PaintOf(painter, screen));
}

// Paints a series of random changes and plays each paint back on the terminal.
TEST(PainterTest, PlaybackMatchesTheScreenAfterRandomChanges) {
  {
    // The fixed seed repeats the same run, so a reported step can be reached again.
    std::mt19937 random(5);
    Screen screen;
    Painter painter(true);
    PlaybackTerminal term;
    for (int step = 0; step < 400; ++step) {
      const int edits = 1 + static_cast<int>(random() % 8);
      for (int e = 0; e < edits; ++e) {
        switch (random() % 8) {
          case 0:
            // About one edit in 80 clears, so the screen has time to fill up between clears.
            if (random() % 10 == 0) screen.Clear();
            break;
          case 1:
            screen.ClearToEndOfLine();
            break;
          case 2:
            screen.SetForeground(static_cast<int>(random() % 16));
            screen.SetBackground(static_cast<int>(random() % 8));
            break;
          case 3:
            // Any byte may come, including 7, 8, 10 and 13, so bells, backspaces and line feeds
            // are mixed in.
            screen.Put(static_cast<std::uint8_t>(random() % 256));
            break;
          default: {
            // Up to 29 characters from any position can wrap past column 80 and, on row 25, scroll
            // the screen.
            screen.GotoXY(1 + static_cast<int>(random() % 80), 1 + static_cast<int>(random() % 25));
            std::string text(random() % 30, ' ');
            for (char& ch : text)
              ch = static_cast<char>(random() % 3 == 0 ? ' ' : 'a' + random() % 26);
            screen.Write(text);
          }
        }
      }
      // Forces a whole repaint at steps 0, 97, 194, 291 and 388, between paints that send only
      // changes.
      if (step % 97 == 0) painter.Invalidate();
      term.Play(PaintOf(painter, screen));
      ExpectShows(term, screen);
      // Later paints build on this one, so going on after a mismatch would only report its
      // consequences.
      if (HasFailure()) {
        ADD_FAILURE() << "step " << step;
        return;
      }
    }
    // One paint sounds at most kMaxBellsPerPaint bells, so the totals may differ and only ringing
    // at all is compared.
    EXPECT_EQ(screen.bells() > 0, term.bells() > 0);
  }
}

}  // namespace
