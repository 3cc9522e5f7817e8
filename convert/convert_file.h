// ConvertFile: the main menu's format conversion job from the first prompt to the last line.
#ifndef ZEM56_CONVERT_CONVERT_FILE_H_
#define ZEM56_CONVERT_CONVERT_FILE_H_

#include <optional>
#include <string>

#include "console/console.h"
#include "convert/conversion_options.h"
#include "ui/menu.h"

// What a conversion wrote: its input and output files, by the names the operating system
// knows them by, and the settings it wrote with.
struct ConversionWritten {
  std::string inputPath;
  std::string outputPath;
  ConversionOptions options;
};

// Asks for an input and an output file, lets the user change the settings (starting from the
// defaults on every call) in the options menu, which fills the shared list `sharedItems`, and
// converts the input line by line unless the user gives up on the way. Every file it opened
// or created is closed before it returns; a failed read or write throws RunTimeError. Gives
// back what it wrote once the output is converted whole and closed; nothing when the user
// gave up, also after the output was created (it then stays empty).
std::optional<ConversionWritten> ConvertFile(Console& console, MenuItems& sharedItems);

#endif  // ZEM56_CONVERT_CONVERT_FILE_H_
