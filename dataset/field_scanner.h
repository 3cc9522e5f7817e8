// The field scanner: takes a data line apart from the front, one field per call.
//
// A data line is a line number, a country name in double quotes, a year and one value per
// variable, separated by blanks. Only the blank and the double quote mean anything to the
// scanner; every other byte, the tab included, is an ordinary field character. Each call
// gives back the field (cut to kFieldWidth characters, the rest of it consumed all the same)
// and a count of what stood before it, and leaves the line at the character after what it
// consumed. Nothing beyond the line's last character is ever looked at.
//
// LineCursor walks its copy of a line (for the line cores of the extraction and the
// conversion); CopyNextField copies a field as it scans it.
#ifndef ZEM56_DATASET_FIELD_SCANNER_H_
#define ZEM56_DATASET_FIELD_SCANNER_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "text/short_string.h"

constexpr std::size_t kLineWidth = 255;  // a data line is read with this limit
constexpr std::size_t kFieldWidth = 30;  // a field keeps at most this many characters

// A data line as a text file reads it: its first kLineWidth characters.
using DataLine = ShortString<kLineWidth>;

// A read position in a copy of one data line, the line's first kLineWidth characters. The
// fields it gives back are views into that copy, so the cursor must outlive them; they hold
// at most kFieldWidth characters.
//
// The copy is followed by a double quote of the cursor's own, a stop mark one past the line's
// last character. Every scan ends at a double quote if not sooner, so each one stops at the
// mark and tests one condition per character, not the line's end as well; whether it stopped
// at the end is asked once, after. The caller's line is read once, by the copy.
class LineCursor {
 public:
  explicit LineCursor(std::string_view line) : end_(bytes_ + line.copy(bytes_, kLineWidth)) {
    bytes_[end_ - bytes_] = kStop;
  }
  LineCursor(const LineCursor&) = delete;
  LineCursor& operator=(const LineCursor&) = delete;

  // The field not in quotes after any blanks; count is the number of blanks skipped. A line
  // of blanks only (or an empty one) gives the empty field and is left as it was, with count
  // its length. Otherwise the line then starts at the blank or double quote that ended the
  // field, or is empty when the field ran to its end. A double quote as the first character
  // after the blanks gives the empty field, only the blanks being consumed.
  std::string_view NextField(std::int16_t& count) {
    const char* start = at_;
    while (*start == kBlank) ++start;
    count = CountOf(start - at_);
    if (start == end_) return {};  // blanks only: they stay in the line
    const char* stop = start;
    while (*stop != kBlank && *stop != kQuote) ++stop;
    at_ = stop;
    return Cut(start, stop);
  }

  // NextField that copies the field to `to` as it scans it, in one pass, and cuts the copy to
  // kFieldWidth characters after; before the field go as many of the blanks skipped as count
  // holds, keptBlanks at most. `to` has room for rest().size() characters. Gives back the
  // end of the copy.
  char* CopyNextField(char* to, std::int16_t& count, std::int16_t keptBlanks = 0) {
    const char* at = at_;
    char* const blanks = to;
    if (keptBlanks > 0) {
      while (*at == kBlank) *to++ = *at++;  // copied as they are skipped
    } else {
      while (*at == kBlank) ++at;
    }
    count = CountOf(at - at_);
    if (count > keptBlanks) to = blanks + keptBlanks;
    if (at == end_) return to;  // blanks only: they stay in the line
    // n counts the field's characters as they are copied; the copy keeps kFieldWidth of them.
    std::ptrdiff_t n = 0;
    while (at[n] != kBlank && at[n] != kQuote) {
      to[n] = at[n];
      ++n;
    }
    at_ = at + n;
    return to + (n < kWidest ? n : kWidest);
  }

  // The text between the next two double quotes; count is the number of characters of any
  // kind before the opening one. A line without a double quote gives the empty field and is
  // left as it was, with count its length. Otherwise the line then starts just after the
  // closing double quote, or is empty when there is none.
  std::string_view NextQuotedField(std::int16_t& count) {
    const char* open = at_;
    while (*open != kQuote) ++open;
    count = CountOf(open - at_);
    if (open == end_) return {};  // no double quote: the line stays as it was
    const char* const start = open + 1;
    const char* close = start;
    while (*close != kQuote) ++close;
    at_ = close == end_ ? end_ : close + 1;
    return Cut(start, close);
  }

  // What is left of the line.
  std::string_view rest() const { return Span(at_, end_); }
  bool empty() const { return at_ == end_; }

 private:
  static constexpr char kBlank = ' ';
  static constexpr char kQuote = '"';
  static constexpr char kStop = kQuote;  // ends every scan, the line's end included
  static constexpr std::ptrdiff_t kWidest = kFieldWidth;

  // A line holds at most kLineWidth characters, so every count fits.
  static std::int16_t CountOf(std::ptrdiff_t n) { return static_cast<std::int16_t>(n); }
  static std::string_view Span(const char* begin, const char* end) {
    return std::string_view(begin, static_cast<std::size_t>(end - begin));
  }
  // The field from begin to end, cut to kFieldWidth characters.
  static std::string_view Cut(const char* begin, const char* end) {
    return Span(begin, end).substr(0, kFieldWidth);
  }

  char bytes_[kLineWidth + 1];  // the line, then the stop mark
  const char* const end_;       // the stop mark
  const char* at_ = bytes_;
};

#endif  // ZEM56_DATASET_FIELD_SCANNER_H_
