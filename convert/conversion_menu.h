// ConversionMenu: the options screen of a conversion run, with the current settings and the
// way on to the conversion.
#ifndef ZEM56_CONVERT_CONVERSION_MENU_H_
#define ZEM56_CONVERT_CONVERSION_MENU_H_

#include "console/console.h"
#include "convert/conversion_options.h"
#include "ui/menu.h"

// Shows the settings in the shared list `items` and opens the dialog of the one chosen, until
// the user chooses "Convert the File" (true) or "Return to Main Menu (without converting)" or
// presses Esc (false). Changes made in the dialogs stay in options either way; stillDefault
// is cleared once any dialog has been opened, even one left with Esc.
bool ConversionMenu(Console& console, MenuItems& items, ConversionOptions& options);

#endif  // ZEM56_CONVERT_CONVERSION_MENU_H_
