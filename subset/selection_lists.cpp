// The three selection lists as descriptions of the one paged list.
#include "subset/selection_lists.h"

#include "subset/paged_list.h"
#include "text/format.h"

namespace {

// Each description gives the shared list routine its page size, texts and access to one catalogue
// table, and the three functions below just pass theirs on. Entries k run from 1 to the table's
// count. The page row must clear the menu: 14 entries with two turning items put the help line on
// row 23, so "Page " goes on row 24.
const PagedListDescription kCountryList = {
    14,
    "Press <Enter> to Select/Deselect Country.",
    24,
    [](const Catalogue& c) -> int { return c.countryCount; },
    [](Catalogue& c, int k) -> bool& { return c.countries[k].selected; },
    [](const Catalogue& c, int k) {
      MenuItem label = c.countries[k].code;
      label += "  ";
      label += c.countries[k].name;
      return label;
    },
};

const PagedListDescription kYearList = {
    10,
    "Press <Enter> to Select/Deselect Year.",
    23,
    [](const Catalogue& c) -> int { return c.yearCount; },
    [](Catalogue& c, int k) -> bool& { return c.yearSelected[k]; },
    [](const Catalogue& c, int k) {
      // The year is worked out from the entry number and written as text of at most 4 characters.
      const ShortString<4> year(format::Int(c.YearOf(k)));
      return MenuItem(year);
    },
};

const PagedListDescription kVariableList = {
    14,
    "Press <Enter> to Select/Deselect Variable.",
    24,
    [](const Catalogue& c) -> int { return c.variableCount; },
    [](Catalogue& c, int k) -> bool& { return c.variables[k].selected; },
    [](const Catalogue& c, int k) { return MenuItem(c.variables[k].name); },
};

}  // namespace

bool SelectCountries(Console& console, Catalogue& catalogue) {
  return RunPagedList(console, catalogue, kCountryList);
}

bool SelectYears(Console& console, Catalogue& catalogue) {
  return RunPagedList(console, catalogue, kYearList);
}

bool SelectVariables(Console& console, Catalogue& catalogue) {
  return RunPagedList(console, catalogue, kVariableList);
}
