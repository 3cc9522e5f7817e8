// The three selection lists of the subsetting screen: countries, years and variables.
//
// Each shows its catalogue table a page at a time, flips an entry's tick on Enter and, when
// the user leaves with Esc, gives back whether any entry in use holds a tick.
#ifndef ZEM56_SUBSET_SELECTION_LISTS_H_
#define ZEM56_SUBSET_SELECTION_LISTS_H_

#include "console/console.h"
#include "dataset/catalogue.h"

// 14 countries a page, each "code  name".
bool SelectCountries(Console& console, Catalogue& catalogue);
// 10 years a page, from firstYear on.
bool SelectYears(Console& console, Catalogue& catalogue);
// 14 variables a page, by name.
bool SelectVariables(Console& console, Catalogue& catalogue);

#endif  // ZEM56_SUBSET_SELECTION_LISTS_H_
