// The conversion of data lines, field by field as the scanner takes them.
#include "convert/line_conversion.h"

#include <cstdint>

void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out) {
  const Setting& marker = options.values[kMissingMarker];
  const Setting& quotes = options.values[kNameQuotes];
  const Setting& separator = options.values[kSeparator];
  LineCursor cursor(line);
  std::int16_t count = 0;  // the blanks before a field do not reach the output

  out.Clear();
  out.AppendNextField(cursor);
  out.Append(separator);
  out.Append(quotes);
  out.Append(cursor.NextQuotedField(count));
  out.Append(quotes);
  out.Append(separator);

  // The year and the values, all alike.
  out.AppendValues(cursor, separator, marker);
}

void ConvertedLine::AppendValues(LineCursor& cursor, const Setting& separator,
                                 const Setting& marker) {
  // A field of n characters (n >= 1) puts at most kSettingWidth * (n + 1) characters at the
  // end of the line with its separator, whole-piece copies included, and the empty field that
  // ends the line one separator's copy; the fields and the blanks between them come from the
  // rest of the line. So with the room below no field can overrun, and the room is checked
  // once, here; the capacity always leaves it (kConvertedLineWidth).
  if (kCapacity - size_ < kSettingWidth * (cursor.rest().size() + 2)) return;
  char* end = bytes_ + size_;
  std::int16_t count = 0;  // the blanks before a field do not reach the output
  for (bool first = true;; first = false) {
    char* const field = first ? end : Put(end, separator);
    char* const fieldEnd = cursor.CopyNextField(field, count);
    if (fieldEnd == field) break;  // the empty field ends the line, without its separator
    end = fieldEnd - field == 1 && *field == '.' ? Put(field, marker) : fieldEnd;
  }
  size_ = static_cast<std::size_t>(end - bytes_);
}

void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options) {
  char line[kLineWidth];
  while (!input.Eof()) WriteConvertedLine(input.ReadLineView(line, sizeof line), options, output);
}
