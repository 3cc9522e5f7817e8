// Selections: the -c, -y and -v lists of the subset job turned into the catalogue's ticks,
// the same ticks the selection lists of the subsetting screen hold.
//
// A selection is "all" or a comma-separated list. Countries are named by code or by name,
// variables by name, each typed as zem56 list shows it (name_text.h), compared without regard to
// ASCII letter case or to the blanks that pad the index file's fixed-width fields; every entry that
// matches is ticked. A name that holds a comma is given as it stands ("Korea, Rep."): the longest
// run of entries that names one is taken as one. An entry holding *, ? or [ is a wildcard pattern
// with the shell's rules (fnmatch), matched in the same way against codes and names; a comma always
// ends a pattern. Years are years or ranges of years ("1960-1990,1995"), each of them one that the
// data set's list of years holds: its 16-bit years, negative ones and those after the wrap from
// 32767 to -32768 included, a range running in the order of that list. The order of a list and
// repetitions in it do not matter: a subset always comes in the data set's order.
//
// An item that names nothing is refused, with up to three entries that are close to it as a
// hint, each written as the item that names it alone; nothing is ticked on a guess.
#ifndef ZEM56_CLI_SELECTION_H_
#define ZEM56_CLI_SELECTION_H_

#include <string>
#include <string_view>
#include <vector>

#include "cli/job_end.h"
#include "dataset/catalogue.h"

// Each ticks what the selections (the values of one option given once or more often) name,
// and only that, and gives back bad input, naming the item that is wrong and where the right
// ones are listed, when one names nothing or a selection or one of its entries is empty. On
// bad input no tick is changed.
JobEnd TickCountries(const std::vector<std::string>& selections, Catalogue& catalogue);
JobEnd TickYears(const std::vector<std::string>& selections, Catalogue& catalogue);
JobEnd TickVariables(const std::vector<std::string>& selections, Catalogue& catalogue);

// The same for one selection.
inline JobEnd TickCountries(const std::string& selection, Catalogue& catalogue) {
  return TickCountries(std::vector<std::string>{selection}, catalogue);
}
inline JobEnd TickYears(const std::string& selection, Catalogue& catalogue) {
  return TickYears(std::vector<std::string>{selection}, catalogue);
}
inline JobEnd TickVariables(const std::string& selection, Catalogue& catalogue) {
  return TickVariables(std::vector<std::string>{selection}, catalogue);
}

// The item that names name (code page bytes) alone: name as the jobs show it
// (name_text::Shown), or, where it holds a wildcard character, the pattern that matches it
// alone, each such character in brackets ("GDP[*]") and a backslash escaped.
std::string LiteralItem(std::string_view name);

#endif  // ZEM56_CLI_SELECTION_H_
