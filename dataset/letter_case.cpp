// Comparing texts without regard to ASCII letter case.
#include "dataset/letter_case.h"

#include <algorithm>

// Only ASCII: the data set's bytes above 127 are the PC character set, not the locale's.
char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return LowerAscii(x) == LowerAscii(y);
         });
}
