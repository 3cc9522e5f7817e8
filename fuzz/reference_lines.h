// Plain models of the two line rewrites, written step by step from the rules with the
// in-place field scanner, for the harnesses to compare the real ones against.
#ifndef ZEM56_FUZZ_REFERENCE_LINES_H_
#define ZEM56_FUZZ_REFERENCE_LINES_H_

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_options.h"
#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"

// The converted line, without its line end.
inline std::string ReferenceConvertedLine(std::string_view text, const ConversionOptions& options) {
  const std::string_view marker = options.values[kMissingMarker].view();
  const std::string_view quotes = options.values[kNameQuotes].view();
  const std::string_view separator = options.values[kSeparator].view();
  DataLine line(text);
  std::int16_t count = 0;
  std::string out(NextField(line, count).view());
  out += separator;
  out += quotes;
  out += NextQuotedField(line, count).view();
  out += quotes;
  out += separator;
  Field field = NextField(line, count);
  while (!field.empty()) {
    out += field == "." ? marker : field.view();
    field = NextField(line, count);
    if (!field.empty()) out += separator;
  }
  return out;
}

// The subset line, with its line end.
inline std::string ReferenceSubsetLine(std::string_view text, const Catalogue& catalogue,
                                       std::int16_t lastVariable) {
  static constexpr std::int16_t kMostBlanks = 80;  // what one run of blanks can hold
  const auto blanks = [](std::int16_t count) {
    return std::string(static_cast<std::size_t>(std::clamp<std::int16_t>(count, 0, kMostBlanks)),
                       ' ');
  };
  DataLine line(text);
  std::int16_t count = 0;
  std::string out(NextField(line, count).view());
  const Field name = NextQuotedField(line, count);
  out += blanks(count) + "\"" + name.str() + "\"";
  const Field year = NextField(line, count);
  out += blanks(count) + year.str();
  bool lastColumnWritten = true;
  std::int16_t pendingBlanks = 0;
  for (int k = 1; k <= lastVariable; ++k) {
    const Field field = NextField(line, count);
    if (lastColumnWritten) pendingBlanks = count;
    if (catalogue.variables[k].selected) {
      out += blanks(pendingBlanks) + field.str();
      lastColumnWritten = true;
    } else {
      lastColumnWritten = false;
    }
  }
  return out + "\r\n";
}

#endif  // ZEM56_FUZZ_REFERENCE_LINES_H_
