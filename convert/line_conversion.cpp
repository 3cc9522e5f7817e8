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
  const char* const limit = bytes_ + kCapacity + kSlack;
  char* end = bytes_ + size_;
  std::int16_t count = 0;  // the blanks before a field do not reach the output
  for (bool first = true;; first = false) {
    // Room for a separator, the rest of the line and the marker put over a field's start.
    if (static_cast<std::size_t>(limit - end) < kSlack + cursor.rest().size()) break;
    char* const field = first ? end : Put(end, separator);
    char* const fieldEnd = cursor.CopyNextField(field, count);
    if (fieldEnd == field) break;  // the empty field ends the line, without its separator
    end = fieldEnd - field == 1 && *field == '.' ? Put(field, marker) : fieldEnd;
  }
  size_ = static_cast<std::size_t>(end - bytes_);
}

void ConvertLines(TextFile& input, TextFile& output, const ConversionOptions& options) {
  char line[kLineWidth];
  ConvertedLine converted;
  while (!input.Eof()) {
    const std::size_t length = input.ReadLine(line, sizeof line);
    ConvertLine(std::string_view(line, length), options, converted);
    output.Write(converted.view());
    output.WriteLn();
  }
}
