// ConversionOptions: the three settings of one conversion run, each a label to show and a
// value to write.
//
// Label and value are the same text except for the choices named by a word: "Tabs" (a tab),
// "Spaces" (one to seven blanks) and "Nothing" (the empty text).
#ifndef ZEM56_CONVERT_CONVERSION_OPTIONS_H_
#define ZEM56_CONVERT_CONVERSION_OPTIONS_H_

#include <array>
#include <cstddef>

#include "text/short_string.h"

constexpr std::size_t kSettingWidth = 7;  // a label or a value holds at most this many characters
using Setting = ShortString<kSettingWidth>;

// The settings in the order of the options menu.
enum SettingIndex : std::size_t {
  kMissingMarker = 0,
  kNameQuotes = 1,
  kSeparator = 2,
  kSettingCount = 3,
};

struct ConversionOptions {
  std::array<Setting, kSettingCount> labels;
  std::array<Setting, kSettingCount> values;
  bool stillDefault = true;  // no dialog has been opened yet in this run
};

// The settings every run starts from: the marker "   ." in double quotes, a double quote
// round the name, and two blanks ("Spaces") between the columns.
ConversionOptions DefaultConversionOptions();

#endif  // ZEM56_CONVERT_CONVERSION_OPTIONS_H_
