// LineMasks: a data line classified one bit per character (blank, double quote, full stop), so
// that the fields of a line can be found and measured with a few word operations instead of a
// branch per character.
//
// The field scanner takes the fields of a line one by one, and mispredicts a branch at the end
// of nearly every short field. The masks give the same answers for a whole line at once:
// where the next blank, double quote or other character stands, where the fields of a stretch
// begin, how long each is and whether it is a missing value, and whether a stretch of fields
// is one the scanner would take without changing anything. A field, for the scanner, is a
// maximal run of characters that are neither blanks nor double quotes.
#ifndef ZEM56_DATASET_LINE_MASKS_H_
#define ZEM56_DATASET_LINE_MASKS_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "dataset/field_scanner.h"

class LineMasks {
 public:
  static constexpr std::size_t kWords = 4;
  static constexpr std::size_t kBits = 64 * kWords;  // a whole line of 255 and one more
  using Bits = std::uint64_t[kWords];
  static_assert(kBits > kLineWidth, "a position past the line's end always has a bit");

  // Classifies the first kLineWidth characters of line; positions past its end count as
  // blanks.
  explicit LineMasks(std::string_view line);

  // The same for the first `size` characters (at most kLineWidth) of a buffer of which kBits
  // bytes can be read: what stands behind them is read but does not count, which spares the
  // hot loops a copy of the line.
  LineMasks(const char* padded, std::size_t size);

  std::size_t size() const { return size_; }

  // The first position from `at` on that holds a character other than a blank, a blank or a
  // double quote (a field's end), or a double quote; size() when there is none.
  std::size_t NextNonBlank(std::size_t at) const;
  std::size_t NextDelimiter(std::size_t at) const;
  std::size_t NextQuote(std::size_t at) const;

  // Where the fields of the stretch from `from` to `to` (from <= to <= size()) begin, one bit
  // per position: at `from` itself when it holds a field character (neither a blank nor a
  // double quote), and wherever one follows a blank or a double quote. When `to` is the line's
  // next double quote after `from` (or its end), these are the fields that the scanner takes
  // one by one from `from` until it gives back the empty field.
  void FieldBegins(std::size_t from, std::size_t to, Bits& begins) const;

  // The field that begins at `at`: its length up to the next blank, double quote or the line's
  // end, cut to kFieldWidth as the scanner cuts it; and whether it is a missing value, a lone
  // full stop (1, else 0). Both are quick enough to ask for every field of every line.
  std::size_t FieldLength(std::size_t at) const {
    return static_cast<unsigned>(
        __builtin_ctzll(Window(delimiters_, at) | (std::uint64_t{1} << kFieldWidth)));
  }
  std::size_t IsMissingValue(std::size_t at) const { return Window(loneFullStops_, at) & 1; }

  // The longest field and the longest run of blanks that a copy may hold unchanged.
  static constexpr std::size_t kPlainField = 30;
  static constexpr std::size_t kPlainBlanks = 80;

  // Where the `fields`-th field after offset `at` ends, when the line from `at` to there is
  // nothing but those fields and the blanks before each, as the field scanner would take them
  // one by one: at least `fields` fields follow, no double quote stands at or after `at`, no
  // field is longer than kPlainField characters and no run of blanks longer than
  // kPlainBlanks. Gives back false when any of that does not hold, and also, to stay quick,
  // for some stretches with a field of 16 or more characters or a run of 32 or more blanks.
  bool PlainFieldsEnd(std::size_t at, int fields, std::size_t& end) const;

 private:
  // A mask with one word more than the line needs, so that Window can read 64 bits from any
  // position of the line.
  using PaddedBits = std::uint64_t[kWords + 1];

  // Bits at, at + 1, ... of x from bit 0 on; at least 57 of them are x's own.
  static std::uint64_t Window(const PaddedBits& x, std::size_t at) {
    std::uint64_t bits;
    std::memcpy(&bits, reinterpret_cast<const unsigned char*>(x) + at / 8, sizeof bits);
    return bits >> (at % 8);
  }

  void Classify(const char* padded);

  std::size_t size_;
  Bits blank_;  // set past the line's end too
  Bits quote_;
  PaddedBits delimiters_;     // a blank or a double quote, or past the line's end
  PaddedBits loneFullStops_;  // a full stop before a delimiter
};

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "a window of a mask is read as bytes, lowest bits first");

#endif  // ZEM56_DATASET_LINE_MASKS_H_
