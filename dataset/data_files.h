// Opening the data set's two files, "zem56.asc" and "ZEM56.IDX", in the folder given (the
// current one for the screens).
//
// Each name is tried as written first and, failing that, as any name in that folder
// that matches it when ASCII letter case is ignored, so a copy such as "ZEM56.ASC" is found
// too. A file that opened remembers the name it was really opened under, so rewinding or
// reopening it later finds the same file; the program itself keeps calling the data file
// "zem56.asc".
#ifndef ZEM56_DATASET_DATA_FILES_H_
#define ZEM56_DATASET_DATA_FILES_H_

#include <string>
#include <string_view>
#include <vector>

#include "dataset/catalogue.h"
#include "text/short_string.h"
#include "text/text_file.h"

inline constexpr std::string_view kDataFileName = "zem56.asc";
inline constexpr std::string_view kIndexFileName = "ZEM56.IDX";

// Opens file for reading under name, or else under the first (in byte order) name in the
// directory that equals it ignoring ASCII case and opens. The directory is empty for the
// current one, or a name in the operating system's encoding. Gives back 0 when one opened,
// and otherwise the I/O result of the opening under name as written, which the file is then
// assigned again.
int OpenIgnoringCase(TextFile& file, std::string_view name, const std::string& directory = "");

// The path OpenIgnoringCase would open name under, found without opening a file: name as
// written when it is a file that can be read, else the first (in byte order) other spelling
// that is; empty when there is none.
std::string FindIgnoringCase(std::string_view name, const std::string& directory = "");

// Every path in directory that the look-up of name would try, in its order: name as written,
// then each other spelling of it there; nothing is checked of them.
std::vector<std::string> SpellingsIgnoringCase(std::string_view name,
                                               const std::string& directory = "");

// Which of the data set's two files could not be opened, if either.
enum class MissingDataFile { kNone, kDataFile, kIndexFile };

// Opens the data file and then the index file for reading, in directory (empty: the current
// one). When both open, name becomes "zem56.asc", catalogue.dataFileOpen true, and the result
// kNone. When the data file fails the
// index file is not tried; when the index file fails the data file is closed again. In both
// cases name becomes empty, dataFileOpen false, both files are closed, and the result names
// the file that failed; telling the user is the caller's part.
MissingDataFile OpenDataFiles(FileName& name, TextFile& dataFile, TextFile& indexFile,
                              Catalogue& catalogue, const std::string& directory = "");

#endif  // ZEM56_DATASET_DATA_FILES_H_
