// Conversion settings from the command line: --missing, --quotes and --separator, each a
// ready-made choice of its dialog by name or any other text taken as typed, as the dialogs'
// "Other" takes it.
//
// The names, in any letter case, so that the dialogs' own "Tabs", "Spaces" and "Nothing" do
// too: --separator tab (or tabs), spaces (two blanks, the default) or spaces=N (N blanks, 1 to
// 7); --quotes none (or nothing). Every other choice of the dialogs is its own text:
// --separator ",", --quotes "'", --missing ".", --missing NA, --missing '""'. A name taken as
// text is written with a backslash in front: --separator '\tab' is the three letters t, a, b,
// and one backslash more is one backslash of the text ('\\tab' is \tab).
#ifndef ZEM56_CLI_CONVERSION_SETTINGS_H_
#define ZEM56_CLI_CONVERSION_SETTINGS_H_

#include <optional>
#include <string>
#include <string_view>

#include "cli/job_end.h"
#include "convert/conversion_options.h"

// Sets label and value of setting `which` from text. A text of more than 7 characters, or one
// holding a character that line entry does not take (a code below 32), is bad input, and so
// is a count of blanks outside 1 to 7.
JobEnd ApplySetting(SettingIndex which, std::string_view text, ConversionOptions& options);

// The option that sets `which`: "--missing", "--quotes" or "--separator".
const char* SettingOption(SettingIndex which);

// The text that ApplySetting reads back as the label and value that setting `which` holds
// now; nothing when they are the default ones, which need no option.
std::optional<std::string> SettingText(SettingIndex which, const ConversionOptions& options);

#endif  // ZEM56_CLI_CONVERSION_SETTINGS_H_
