// ConvertFile: the main menu's format conversion job from the first prompt to the last line.
#ifndef ZEM56_CONVERT_CONVERT_FILE_H_
#define ZEM56_CONVERT_CONVERT_FILE_H_

#include "console/console.h"
#include "ui/menu.h"

// Asks for an input and an output file, lets the user change the settings (starting from the
// defaults on every call) in the options menu, which fills the shared list `sharedItems`, and
// converts the input line by line unless the user gives up on the way. Every file it opened
// or created is closed before it returns; a failed read or write throws RunTimeError.
void ConvertFile(Console& console, MenuItems& sharedItems);

#endif  // ZEM56_CONVERT_CONVERT_FILE_H_
