// Conversion settings as text: every setting the dialogs can leave is said as a text that the
// job reads back to the same label and value.
#include "cli/conversion_settings.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

struct SettingCase {
  SettingIndex which;
  std::string label;
  std::string value;
  std::optional<std::string> text;  // nothing: the default, which needs no option
};

const SettingCase kSettingCases[] = {
    // The defaults.
    {kMissingMarker, "\"   .\"", "\"   .\"", std::nullopt},
    {kNameQuotes, "\"", "\"", std::nullopt},
    {kSeparator, "Spaces", "  ", std::nullopt},
    // The ready-made choices.
    {kMissingMarker, ".", ".", "."},
    {kMissingMarker, "\"\"", "\"\"", "\"\""},
    {kMissingMarker, "NA", "NA", "NA"},
    {kNameQuotes, "'", "'", "'"},
    {kNameQuotes, "Nothing", "", "none"},
    {kSeparator, "Tabs", "\t", "tab"},
    {kSeparator, "Spaces", " ", "spaces=1"},
    {kSeparator, "Spaces", "       ", "spaces=7"},
    {kSeparator, ",", ",", ","},
    // "Other": any text of at most 7 characters, the empty one too.
    {kMissingMarker, "", "", ""},
    {kNameQuotes, "", "", ""},
    {kSeparator, "", "", ""},
    {kSeparator, " ; ", " ; ", " ; "},
    {kSeparator, "  ", "  ", "  "},  // the bytes of the default, but not its label
    {kMissingMarker, "n/a-mis", "n/a-mis", "n/a-mis"},
    {kNameQuotes, "<<", "<<", "<<"},
    {kNameQuotes, "\xAE", "\xAE", "\xAE"},
    // "Other" typed as one of the names: the name as text.
    {kSeparator, "tab", "tab", "\\tab"},
    {kSeparator, "Tabs", "Tabs", "\\Tabs"},
    {kSeparator, "Spaces", "Spaces", "\\Spaces"},
    {kSeparator, "spaces=", "spaces=", "\\spaces="},
    {kSeparator, "\\tab", "\\tab", "\\\\tab"},
    {kSeparator, "\\\\tabs", "\\\\tabs", "\\\\\\tabs"},
    {kSeparator, "\\", "\\", "\\"},
    {kSeparator, "\\t", "\\t", "\\t"},
    {kSeparator, "none", "none", "none"},
    {kNameQuotes, "Nothing", "Nothing", "\\Nothing"},
    {kNameQuotes, "NONE", "NONE", "\\NONE"},
    {kNameQuotes, "\\none", "\\none", "\\\\none"},
    {kNameQuotes, "tab", "tab", "tab"},
    {kMissingMarker, "tab", "tab", "tab"},
    {kMissingMarker, "\\none", "\\none", "\\none"},
};

TEST(SettingTextTest, ReadsBackAsTheSameLabelAndValue) {
  for (const SettingCase& c : kSettingCases) {
    ConversionOptions options = DefaultConversionOptions();
    options.labels[c.which] = c.label;
    options.values[c.which] = c.value;
    const std::optional<std::string> text = SettingText(c.which, options);
    EXPECT_EQ(c.text, text) << SettingOption(c.which) << " label [" << c.label << "]";

    ConversionOptions readBack = DefaultConversionOptions();
    if (text) {
      const JobEnd end = ApplySetting(c.which, *text, readBack);
      EXPECT_TRUE(end.done()) << *text << ": " << end.message;
    }
    EXPECT_EQ(c.label, readBack.labels[c.which].view()) << text.value_or("(no option)");
    EXPECT_EQ(c.value, readBack.values[c.which].view()) << text.value_or("(no option)");
  }
}

// The escape is the one way to the names as text; it is no escape of anything else.
TEST(SettingTextTest, ABackslashBeforeANameIsTheNameAsText) {
  const struct {
    SettingIndex which;
    const char* given;
    const char* value;
  } cases[] = {
      {kSeparator, "\\TAB", "TAB"},
      {kSeparator, "\\spaces=3", "spaces=3"},  // eight characters once read: refused below
      {kNameQuotes, "\\nothing", "nothing"},
      {kSeparator, "\\x", "\\x"},
      {kMissingMarker, "\\NA", "\\NA"},
  };
  for (const auto& c : cases) {
    ConversionOptions options = DefaultConversionOptions();
    const JobEnd end = ApplySetting(c.which, c.given, options);
    if (std::string(c.value).size() > kSettingWidth) {
      EXPECT_FALSE(end.done()) << c.given;
      continue;
    }
    EXPECT_TRUE(end.done()) << c.given << ": " << end.message;
    EXPECT_EQ(c.value, options.values[c.which].view()) << c.given;
    EXPECT_EQ(c.value, options.labels[c.which].view()) << c.given;
  }
}

}  // namespace
