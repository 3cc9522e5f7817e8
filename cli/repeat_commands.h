// Repeat commands: the command line of a job that writes a file again byte for byte as a run
// on the screens wrote it, for the program to print when its screens end.
//
// A subsetting run becomes zem56 subset with its ticks (selection_text.h) and its answer to the
// header question; a conversion run zem56 convert with the settings that differ from the
// defaults, its input and its output. The data set is the one the screens read, in the
// current folder or in the folder -d named, and every file name is taken from the current
// folder, as on the screens, so a command repeats its run in the folder the program ran in.
// Each line is one line, quoted for a POSIX shell (shell_words.h).
#ifndef ZEM56_CLI_REPEAT_COMMANDS_H_
#define ZEM56_CLI_REPEAT_COMMANDS_H_

#include <string>

#include "convert/convert_file.h"
#include "dataset/catalogue.h"
#include "subset/extraction.h"

// The subset job for the catalogue's ticks and the run's header answer and output, on the data
// set in folder (empty: the current one, and no -d). When the ticks cannot be said as -c, -y
// and -v, or a file's name cannot stand on a command line (see ShellWord), a shell comment
// that says so instead.
std::string SubsetCommand(const Catalogue& catalogue, const ExtractionWritten& written,
                          const std::string& folder = "");

// The convert job for the run's settings, input and output, or the comment as above.
std::string ConvertCommand(const ConversionWritten& written);

#endif  // ZEM56_CLI_REPEAT_COMMANDS_H_
