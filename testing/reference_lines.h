// The literal models of the two line rewrites, written step by step from the rules with the
// in-place field scanner and Spaces, for the harnesses and the agreement tests to compare the
// real ones against. They are the only models of the two rules.
#ifndef ZEM56_TESTING_REFERENCE_LINES_H_
#define ZEM56_TESTING_REFERENCE_LINES_H_

#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_options.h"
#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "ui/prompts.h"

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
  const auto blanks = [](std::int16_t count) { return Spaces(count).str(); };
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

#endif  // ZEM56_TESTING_REFERENCE_LINES_H_
