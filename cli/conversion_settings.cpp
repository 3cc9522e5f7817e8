// Conversion settings by name or as typed.
#include "cli/conversion_settings.h"

#include <string>

#include "dataset/letter_case.h"

namespace {

constexpr std::string_view kSpacesCount = "spaces=";

// Whether ApplySetting reads text as one of the choices named by a word.
bool NamesAChoice(SettingIndex which, std::string_view text) {
  if (which == kSeparator) {
    return EqualIgnoringCase(text, "tab") || EqualIgnoringCase(text, "tabs") ||
           EqualIgnoringCase(text, "spaces") ||
           EqualIgnoringCase(text.substr(0, kSpacesCount.size()), kSpacesCount);
  }
  return which == kNameQuotes &&
         (EqualIgnoringCase(text, "none") || EqualIgnoringCase(text, "nothing"));
}

// Whether text is one or more backslashes and then a choice's name: the name as text, with one
// backslash more than the text itself holds.
bool EscapesAName(SettingIndex which, std::string_view text) {
  const std::size_t name = text.find_first_not_of('\\');
  return name != 0 && name != std::string_view::npos && NamesAChoice(which, text.substr(name));
}

}  // namespace

const char* SettingOption(SettingIndex which) {
  switch (which) {
    case kMissingMarker:
      return "--missing";
    case kNameQuotes:
      return "--quotes";
    default:
      return "--separator";
  }
}

std::optional<std::string> SettingText(SettingIndex which, const ConversionOptions& options) {
  const ConversionOptions defaults = DefaultConversionOptions();
  const std::string_view label = options.labels[which].view();
  const std::string_view value = options.values[which].view();
  if (label == defaults.labels[which].view() && value == defaults.values[which].view()) {
    return std::nullopt;
  }
  if (which == kSeparator && label == "Tabs" && value == "\t") return "tab";
  if (which == kSeparator && label == "Spaces" && !value.empty() &&
      value.find_first_not_of(' ') == std::string_view::npos) {
    return value.size() == 2 ? std::string("spaces") : "spaces=" + std::to_string(value.size());
  }
  if (which == kNameQuotes && label == "Nothing" && value.empty()) return "none";
  // Otherwise label and value are one text, as "Other" and the choices shown as their own text
  // leave them.
  const std::string text(value);
  if (NamesAChoice(which, text) || EscapesAName(which, text)) return "\\" + text;
  return text;
}

JobEnd ApplySetting(SettingIndex which, std::string_view text, ConversionOptions& options) {
  const std::string option = SettingOption(which);
  const std::string quoted = "\"" + std::string(text) + "\"";
  Setting& label = options.labels[which];
  Setting& value = options.values[which];
  const bool escaped = EscapesAName(which, text);
  if (escaped) text.remove_prefix(1);
  const bool named = !escaped && NamesAChoice(which, text);
  if (named && which == kSeparator &&
      (EqualIgnoringCase(text, "tab") || EqualIgnoringCase(text, "tabs"))) {
    label = "Tabs";
    value = "\t";
    return {};
  }
  if (named && which == kSeparator && EqualIgnoringCase(text, "spaces")) {
    label = "Spaces";
    value = "  ";
    return {};
  }
  if (named && which == kSeparator) {  // spaces=N
    const std::string_view count = text.substr(kSpacesCount.size());
    // One digit, as the blanks are the value, which holds at most kSettingWidth characters.
    const int blanks = count.size() == 1 ? count[0] - '0' : 0;
    if (blanks < 1 || static_cast<std::size_t>(blanks) > kSettingWidth) {
      return UsageError(option + " " + quoted + ": the count of blanks must be 1 to " +
                        std::to_string(kSettingWidth) + ", as in spaces=3");
    }
    label = "Spaces";
    value = std::string(static_cast<std::size_t>(blanks), ' ');
    return {};
  }
  if (named) {  // --quotes none or nothing
    label = "Nothing";
    value = "";
    return {};
  }
  if (text.size() > kSettingWidth) {
    return UsageError(option + " " + quoted + " has " + std::to_string(text.size()) +
                      " characters; a setting holds at most " + std::to_string(kSettingWidth));
  }
  for (char c : text) {
    if (static_cast<unsigned char>(c) < 32) {
      // Only a separator has a named choice that holds a control character.
      return UsageError(option + " holds a control character; a setting takes printable " +
                        "characters only" +
                        (which == kSeparator ? " (--separator tab gives a tab)" : ""));
    }
  }
  label = text;
  value = text;
  return {};
}
