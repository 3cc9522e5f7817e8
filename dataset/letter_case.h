// Comparing texts without regard to ASCII letter case, as the data set's file names, its codes
// and names, and the names of the command line's choices are compared.
#ifndef ZEM56_DATASET_LETTER_CASE_H_
#define ZEM56_DATASET_LETTER_CASE_H_

#include <string_view>

// c as a small letter when it is an ASCII capital; every other byte as it is.
char LowerAscii(char c);

// Whether a and b are the same text once ASCII capitals are taken as small letters.
bool EqualIgnoringCase(std::string_view a, std::string_view b);

#endif  // ZEM56_DATASET_LETTER_CASE_H_
