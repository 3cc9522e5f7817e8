// FieldMasks: a data line classified one bit per character (blank, double quote), so that a
// run of value fields can be measured with a few word operations instead of a branch per
// character.
//
// When several ticked variables follow each other in a subset line, their values and blanks
// are written exactly as they stand in the data line, unless a value is cut or a run of blanks
// is too long to keep. The masks find where such a stretch ends and check those conditions at
// once; the field scanner itself, which mispredicts a branch at the end of nearly every short
// field, is then needed only where the subset line differs from the data line.
#ifndef ZEM56_SUBSET_FIELD_MASKS_H_
#define ZEM56_SUBSET_FIELD_MASKS_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

class FieldMasks {
 public:
  static constexpr std::size_t kWords = 4;
  static constexpr std::size_t kBits = 64 * kWords;  // a whole line of 255 and one more
  using Bits = std::uint64_t[kWords];

  // Classifies the first 255 characters of line; positions past its end count as blanks.
  explicit FieldMasks(std::string_view line);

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
  std::size_t size_;
  Bits blank_;
  Bits quote_;
};

#endif  // ZEM56_SUBSET_FIELD_MASKS_H_
