// The two line rewrites as models for the tests and harnesses to hold the program's against:
// the conversion of one line and the subset line, each put together as its rule says from the
// fields of the model of the field rule, sharing nothing with the program's scanner,
// converter or extraction.
#ifndef ZEM56_TESTING_REFERENCE_LINES_H_
#define ZEM56_TESTING_REFERENCE_LINES_H_

#include <algorithm>
#include <string>
#include <string_view>

#include "testing/reference_fields.h"

// The three settings of a conversion, as their texts.
struct ReferenceSettings {
  std::string marker;     // in place of a missing value
  std::string quotes;     // on both sides of the name
  std::string separator;  // between two fields
};

// The converted line, without its line end: the line number as it is, the name between the
// quote symbols, then every further field up to the first empty one, a lone "." written as
// the marker; all joined by the separator.
inline std::string ReferenceConvertedLine(std::string_view text,
                                          const ReferenceSettings& settings) {
  ReferenceLine line(text);
  int count = 0;
  std::string out = line.NextField(count) + settings.separator;
  out += settings.quotes + line.NextQuotedField(count) + settings.quotes + settings.separator;
  std::string field = line.NextField(count);
  while (!field.empty()) {
    out += field == "." ? settings.marker : field;
    field = line.NextField(count);
    if (!field.empty()) out += settings.separator;
  }
  return out;
}

// The subset line, with its CR LF line end, for variables 1 to lastVariable of which
// ticked(k) says whether variable k is written: the line number without its blanks; the name
// in double quotes and the year, each after its own blanks; then each ticked value, after the
// blanks of the first column since the last written one. A run of blanks holds at most 80.
template <typename Ticked>
std::string ReferenceSubsetLine(std::string_view text, Ticked ticked, int lastVariable) {
  const auto blanks = [](int count) {
    return std::string(static_cast<std::size_t>(std::clamp(count, 0, 80)), ' ');
  };
  ReferenceLine line(text);
  int count = 0;
  std::string out = line.NextField(count);
  const std::string name = line.NextQuotedField(count);
  out += blanks(count) + '"' + name + '"';
  const std::string year = line.NextField(count);
  out += blanks(count) + year;
  bool lastColumnWritten = true;
  int pendingBlanks = 0;
  for (int k = 1; k <= lastVariable; ++k) {
    const std::string field = line.NextField(count);
    if (lastColumnWritten) pendingBlanks = count;
    lastColumnWritten = ticked(k);
    if (lastColumnWritten) out += blanks(pendingBlanks) + field;
  }
  return out + "\r\n";
}

#endif  // ZEM56_TESTING_REFERENCE_LINES_H_
