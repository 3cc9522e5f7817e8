// Painter: turns the screen model into the bytes that make a terminal show it.
//
// It remembers what it last painted and sends only the cells that changed since, with short
// cursor moves and colour changes only where the colours change; then it puts the terminal's
// cursor where the model's cursor is and sounds the bells rung since the last paint. It does
// no I/O: the bytes are appended to a string that the caller writes in one go.
//
// The terminal is assumed to have autowrap off and to fill erased cells with the current
// background colour, as every current terminal does.
#ifndef ZEM56_CONSOLE_PAINTER_H_
#define ZEM56_CONSOLE_PAINTER_H_

#include <array>
#include <string>

#include "console/screen.h"

class Painter {
 public:
  // More bells than this in one paint sound as this many.
  static constexpr long kMaxBellsPerPaint = 3;

  // `utf8`: the terminal shows UTF-8, so cells are drawn as their code page 437 glyphs;
  // otherwise as ASCII stand-ins.
  explicit Painter(bool utf8) : utf8_(utf8) {}

  // Appends what brings the terminal from the last paint to `screen`; nothing when the two
  // look alike. The first paint and the first after Invalidate clear the terminal first and
  // paint it whole; so does the first after a clear of the screen that follows
  // RepaintAfterClear.
  void Paint(const Screen& screen, std::string& out);
  // Forgets what the terminal shows, so that the next paint repaints it whole (after a
  // resize, or when something else has written to the terminal).
  void Invalidate() { valid_ = false; }
  // The terminal holds output the program did not paint (an output file that is the
  // terminal): the next clear of the screen, which ends the screen that output came over,
  // clears the terminal too, so that nothing of it outlives a change of screen.
  void RepaintAfterClear() { repaintAfterClear_ = true; }

 private:
  void PaintAll(const Screen& screen, std::string& out);
  void PaintChanges(const Screen& screen, std::string& out);
  // Moves the terminal's cursor to the 0-based row and column by the shortest way it knows.
  void MoveTo(int row, int column, std::string& out);
  void SetColours(int fg, int bg, std::string& out);
  void PutCell(int row, int column, const Cell& cell, std::string& out);
  void AppendGlyph(std::uint8_t ch, std::string& out) const;

  bool utf8_;
  bool valid_ = false;
  bool repaintAfterClear_ = false;
  std::array<Cell, Screen::kColumns * Screen::kRows> shown_{};  // what the terminal shows
  // Where the terminal's cursor is and which colours it writes in; -1 when not known.
  int row_ = -1;
  int column_ = -1;
  int fg_ = -1;
  int bg_ = -1;
  long bells_ = 0;   // the screen's bell count at the last paint
  long clears_ = 0;  // the screen's count of clearings at the last paint
};

#endif  // ZEM56_CONSOLE_PAINTER_H_
