// The dialogs for the three conversion settings: a short list of ready-made choices and an
// "Other" item for which the user types the text.
//
// Each dialog opens on its first item whatever the current setting, changes label and value
// in place on Enter, and leaves both as they were on Esc.
#ifndef ZEM56_CONVERT_OPTION_DIALOGS_H_
#define ZEM56_CONVERT_OPTION_DIALOGS_H_

#include "console/console.h"
#include "convert/conversion_options.h"

// ".", "   ." in double quotes, two double quotes, "NA", or an entry of at most 7 characters.
void ChooseMissingMarker(Console& console, Setting& label, Setting& value);

// A double quote, an apostrophe, "Nothing" (no symbols), or an entry of at most 7 characters.
void ChooseNameQuotes(Console& console, Setting& label, Setting& value);

// "Tabs", "Spaces" (1 to 7 blanks, asked for), ",", or an entry of at most 7 characters.
void ChooseSeparator(Console& console, Setting& label, Setting& value);

#endif  // ZEM56_CONVERT_OPTION_DIALOGS_H_
