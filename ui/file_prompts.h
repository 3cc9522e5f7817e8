// The file name prompts: ask for a file to read or to write, and open or create it.
//
// Both keep asking while opening fails and the user wants to try again, and both report that
// the user gave up by giving back an empty name; callers test the name, not the file.
#ifndef ZEM56_UI_FILE_PROMPTS_H_
#define ZEM56_UI_FILE_PROMPTS_H_

#include <cstddef>

#include "console/console.h"
#include "text/short_string.h"
#include "text/text_file.h"

// The title a file name prompt shows on its first row.
constexpr std::size_t kPromptTitleWidth = 40;
using PromptTitle = ShortString<kPromptTitleWidth>;

// On return, name is the file opened for reading, or empty and the file is not open.
void AskInputFile(Console& console, FileName& name, TextFile& file, const PromptTitle& title);

// On return, outputName is the file created empty for writing, or empty and outputFile is not
// open. A name equal to inputName, or one that leads to the very file being read, is refused.
// inputFile is closed on one way of giving up: a no to "Try again? (y/n)" after a failed
// creation.
void AskOutputFile(Console& console, FileName& outputName, TextFile& outputFile,
                   const FileName& inputName, TextFile& inputFile, const PromptTitle& title);

#endif  // ZEM56_UI_FILE_PROMPTS_H_
