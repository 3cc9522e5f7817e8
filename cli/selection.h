// Selections: the -c, -y and -v lists of the subset job turned into the catalogue's ticks,
// the same ticks the selection lists of the subsetting screen hold.
//
// A selection is "all" or a comma-separated list. Countries are named by code or by name,
// variables by name, compared without regard to ASCII letter case or to the blanks that pad
// the index file's fixed-width fields; every entry that matches is ticked. A name that holds a
// comma is given as it stands ("Korea, Rep."): the longest run of entries that names one is
// taken as one. Years are years or ranges of years ("1960-1990,1995"), each of them in the
// data set. The order of a list and repetitions in it do not matter: a subset always comes in
// the data set's order.
#ifndef ZEM56_CLI_SELECTION_H_
#define ZEM56_CLI_SELECTION_H_

#include <string>
#include <string_view>

#include "cli/job_end.h"
#include "dataset/catalogue.h"

// Each ticks what selection names and gives back bad input, naming the item that is wrong and
// where the right ones are listed, when one names nothing or the list is empty.
JobEnd TickCountries(const std::string& selection, Catalogue& catalogue);
JobEnd TickYears(const std::string& selection, Catalogue& catalogue);
JobEnd TickVariables(const std::string& selection, Catalogue& catalogue);

#endif  // ZEM56_CLI_SELECTION_H_
