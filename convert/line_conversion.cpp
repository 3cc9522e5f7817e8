// The conversion of data lines, field by field as the scanner takes them.
#include "convert/line_conversion.h"

#include <cstdint>

void ConvertLine(std::string_view line, const ConversionOptions& options, ConvertedLine& out) {
  const std::string_view marker = options.values[kMissingMarker].view();
  const std::string_view quotes = options.values[kNameQuotes].view();
  const std::string_view separator = options.values[kSeparator].view();
  LineCursor cursor(line);
  std::int16_t count = 0;  // the blanks before a field do not reach the output

  out.Clear();
  out.Append(cursor.NextField(count));
  out.Append(separator);
  out.Append(quotes);
  out.Append(cursor.NextQuotedField(count));
  out.Append(quotes);
  out.Append(separator);

  // The year and the values, all alike, up to the first empty field.
  std::string_view field = cursor.NextField(count);
  while (!field.empty()) {
    out.Append(field == "." ? marker : field);
    field = cursor.NextField(count);
    if (!field.empty()) out.Append(separator);
  }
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
