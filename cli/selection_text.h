// Selection texts: the ticks of the catalogue's three lists said as the -c, -y and -v texts of
// the subset job, as short as they can be said, so that a command line can tick them again.
//
// A list whose every entry is ticked is "all". Otherwise countries are named by code (by name
// where the code is blank or would tick more), variables by name, and years as ranges over
// runs of consecutive entries of the list ("1960-1990,1995"), each code, name and year written
// as zem56 list prints it. A code or name holding a wildcard character goes as the pattern that
// matches it alone ("[*]") where the bare text would match others. Every text is read back by
// the job's own reader before it is given out: it ticks exactly the entries ticked now, or
// there is no text.
#ifndef ZEM56_CLI_SELECTION_TEXT_H_
#define ZEM56_CLI_SELECTION_TEXT_H_

#include <optional>
#include <string>

#include "dataset/catalogue.h"

// The text for each list; nothing when the list holds no tick or when no text ticks exactly
// its ticks (an entry whose code and name are blank, or both shared with an entry that is not
// ticked).
std::optional<std::string> CountriesText(const Catalogue& catalogue);
std::optional<std::string> YearsText(const Catalogue& catalogue);
std::optional<std::string> VariablesText(const Catalogue& catalogue);

#endif  // ZEM56_CLI_SELECTION_TEXT_H_
