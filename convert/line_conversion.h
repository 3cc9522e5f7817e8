// The conversion of data lines: one input line in, one output line out, rebuilt from its
// fields with the chosen separator, name symbols and missing-data marker.
//
// This is the pure core of the conversion run; it never touches the console.
#ifndef ZEM56_CONVERT_LINE_CONVERSION_H_
#define ZEM56_CONVERT_LINE_CONVERSION_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "convert/conversion_options.h"
#include "dataset/field_scanner.h"
#include "dataset/output_line.h"
#include "text/text_file.h"

// The text of one converted line, without its line end. Its capacity holds the longest
// line any input line of kLineWidth characters can give, whatever the settings, so a
// converted line is never cut. With S = kSettingWidth: the line number and the name come out
// no longer than they went in, and the separator after each of them and the symbols on both
// sides of the name add at most 4 * S; a value field of n characters (n >= 1) is followed by
// a blank unless it is the last, and puts at most max(n, S) + S <= S * (n + 1) characters at
// the line's end with its separator, whole-piece copies included, so the values of a rest of
// r characters put at most S * (r + 2) there, the empty field's separator included. Line
// number, name and rest come to kLineWidth characters at most.
constexpr std::size_t kConvertedLineWidth = kSettingWidth * (kLineWidth + 6);
class ConvertedLine : public OutputLine<kConvertedLineWidth, 2 * kSettingWidth> {
 public:
  using OutputLine::Append;
  // Appends a setting's value whole (Put).
  void Append(const Setting& setting) {
    if (kCapacity - size_ < setting.size()) return Append(setting.view());
    size_ = static_cast<std::size_t>(Put(bytes_ + size_, setting) - bytes_);
  }
  // Appends the next field of cursor (LineCursor::NextField, the blanks before it left out).
  void AppendNextField(LineCursor& cursor) {
    std::int16_t count = 0;
    if (kCapacity - size_ < cursor.rest().size()) return Append(cursor.NextField(count));
    size_ = static_cast<std::size_t>(cursor.CopyNextField(bytes_ + size_, count) - bytes_);
  }
  // Appends the fields of cursor up to the first empty one, each copied as it is scanned and
  // joined by separator, a lone "." replaced by marker; stops short where one would not fit.
  void AppendValues(LineCursor& cursor, const Setting& separator, const Setting& marker);

 private:
  // Puts a setting's value at `at` and gives back its end. A copy of a fixed length is quicker
  // than one whose length is known only as it runs, so the setting's whole storage is copied
  // in one piece, kSettingWidth characters where the value may count fewer; the slack at the
  // end of the storage keeps every such copy inside.
  static char* Put(char* at, const Setting& setting) {
    std::memcpy(at, setting.data(), kSettingWidth);
    return at + setting.size();
  }
};

// Converts one line (only its first kLineWidth characters are looked at): the line number as
// it is, the name between the quote symbols, then every further field up to the first empty
// one, a lone "." among them replaced by the missing-data marker; all of them joined by the
// separator alone.
void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out);

// Converts line and writes it to out (a TextFile, or a piece's HeldOutput), ended by CR LF.
template <typename Sink>
void WriteConvertedLine(std::string_view line, const ConversionOptions& options, Sink& out) {
  ConvertedLine converted;
  ConvertLine(line, options, converted);
  out.Write(converted.view());
  out.WriteLn();
}

// Converts input, open for reading, to output, open for writing, from the current position to
// the end of the file: one output line, ended by CR LF, for every input line. A failed read
// or write throws RunTimeError; what was written before stays written. A stop signal throws
// ProgramEnd at the next read (stop_signals.h), every line written whole.
void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options);

#endif  // ZEM56_CONVERT_LINE_CONVERSION_H_
