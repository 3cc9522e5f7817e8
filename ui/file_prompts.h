// The file name prompts: ask for a file to read or to write, and open or create it.
//
// Both keep asking while opening fails and the user wants to try again, and both report that
// the user gave up by giving back an empty name; callers test the name, not the file.
#ifndef ZEM56_UI_FILE_PROMPTS_H_
#define ZEM56_UI_FILE_PROMPTS_H_

#include "console/console.h"
#include "console/short_string.h"
#include "console/text_file.h"

// On return, name is the file opened for reading, or empty and the file is not open.
void AskInputFile(Console& console, ShortString<30>& name, TextFile& file,
                  const ShortString<40>& title);

// On return, outputName is the file created empty for writing, or empty and outputFile is not
// open. A name equal to inputName, or one that leads to the very file being read, is refused.
// inputFile is closed on one way of giving up: a no to "Try again? (y/n)" after a failed
// creation.
void AskOutputFile(Console& console, ShortString<30>& outputName, TextFile& outputFile,
                   const ShortString<30>& inputName, TextFile& inputFile,
                   const ShortString<40>& title);

#endif  // ZEM56_UI_FILE_PROMPTS_H_
