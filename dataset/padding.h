// Padding: the blanks that fill a field of the index file out to its fixed width. They stay
// part of the field in the catalogue, as the screens show and write it; the list job shows a
// field without them and selections compare it without them.
#ifndef ZEM56_DATASET_PADDING_H_
#define ZEM56_DATASET_PADDING_H_

#include <string_view>

// The text without the blanks before and after it.
std::string_view TrimBlanks(std::string_view text);

#endif  // ZEM56_DATASET_PADDING_H_
