// The conversion of data lines: one input line in, one output line out, rebuilt from its
// fields with the chosen separator, name symbols and missing-data marker.
//
// This is the pure core of the conversion run; it never touches the console.
#ifndef ZEM56_CONVERT_LINE_CONVERSION_H_
#define ZEM56_CONVERT_LINE_CONVERSION_H_

#include <cstddef>
#include <string_view>

#include "console/text_file.h"
#include "convert/conversion_options.h"
#include "dataset/field_scanner.h"

// The text of one converted line, without its line end. Its capacity holds the longest
// line any input line of kLineWidth characters can give, whatever the settings, so a
// converted line is never cut: with S = kSettingWidth, a value field of n characters
// (n >= 1) is followed by a blank unless it is the last, and gives at most max(n, S) + S <=
// S * (n + 1) characters with its separator; the line number and the name come out no longer
// than they went in; and the separator after each of them and the symbols on both sides of
// the name add at most 4 * S more.
class ConvertedLine {
 public:
  static constexpr std::size_t kCapacity = kSettingWidth * (kLineWidth + 4);

  std::string_view view() const { return std::string_view(bytes_, size_); }
  void Clear() { size_ = 0; }
  // The texts are a few characters long: a loop copies them quicker than a call would.
  void Append(std::string_view text) {
    for (const char c : text) bytes_[size_++] = c;
  }

 private:
  char bytes_[kCapacity];
  std::size_t size_ = 0;
};

// Converts one line (only its first kLineWidth characters are looked at): the line number as
// it is, the name between the quote symbols, then every further field up to the first empty
// one, a lone "." among them replaced by the missing-data marker; all of them joined by the
// separator alone.
void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out);

// Converts input, open for reading, to output, open for writing, from the current position to
// the end of the file: one output line, ended by CR LF, for every input line. A failed read
// or write throws RunTimeError; what was written before stays written. A stop signal throws
// ProgramEnd at the next read (stop_signals.h), every line written whole.
void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options);

#endif  // ZEM56_CONVERT_LINE_CONVERSION_H_
