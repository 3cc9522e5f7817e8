// Conversion settings by name or as typed.
#include "cli/conversion_settings.h"

#include <string>

#include "dataset/letter_case.h"

namespace {

const char* OptionOf(SettingIndex which) {
  switch (which) {
    case kMissingMarker:
      return "--missing";
    case kNameQuotes:
      return "--quotes";
    default:
      return "--separator";
  }
}

}  // namespace

JobEnd ApplySetting(SettingIndex which, std::string_view text, ConversionOptions& options) {
  const std::string option = OptionOf(which);
  const std::string quoted = "\"" + std::string(text) + "\"";
  Setting& label = options.labels[which];
  Setting& value = options.values[which];
  if (which == kSeparator && (EqualIgnoringCase(text, "tab") || EqualIgnoringCase(text, "tabs"))) {
    label = "Tabs";
    value = "\t";
    return {};
  }
  if (which == kSeparator && EqualIgnoringCase(text, "spaces")) {
    label = "Spaces";
    value = "  ";
    return {};
  }
  constexpr std::string_view kSpacesCount = "spaces=";
  if (which == kSeparator && EqualIgnoringCase(text.substr(0, kSpacesCount.size()), kSpacesCount)) {
    const std::string_view count = text.substr(kSpacesCount.size());
    // One digit, as the blanks are the value, which holds at most kSettingWidth characters.
    const int blanks = count.size() == 1 ? count[0] - '0' : 0;
    if (blanks < 1 || static_cast<std::size_t>(blanks) > kSettingWidth) {
      return BadInput(option + " " + quoted + ": the count of blanks must be 1 to " +
                      std::to_string(kSettingWidth) + ", as in spaces=3");
    }
    label = "Spaces";
    value = std::string(static_cast<std::size_t>(blanks), ' ');
    return {};
  }
  if (which == kNameQuotes &&
      (EqualIgnoringCase(text, "none") || EqualIgnoringCase(text, "nothing"))) {
    label = "Nothing";
    value = "";
    return {};
  }
  if (text.size() > kSettingWidth) {
    return BadInput(option + " " + quoted + " has " + std::to_string(text.size()) +
                    " characters; a setting holds at most " + std::to_string(kSettingWidth));
  }
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      return BadInput(option + " holds a control character; a setting takes printable " +
                      "characters only (--separator tab gives a tab)");
    }
  }
  label = text;
  value = text;
  return {};
}
