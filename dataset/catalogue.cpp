// Loading the catalogue from the index file.
#include "dataset/catalogue.h"

#include <algorithm>

namespace {

// The number of records the index declares, and how many of them the table keeps.
struct RecordCounts {
  // Never negative, so a loop bounded by it simply does not run for a negative count.
  int declared;
  int kept;
};

// Works in int on the count as declared: 300 against a table of 250 gives {300, 250}, and -5 gives
// {0, 0}.
RecordCounts CountsFor(std::int16_t declared, int tableSize) {
  const int records = std::max<int>(declared, 0);
  return {records, std::min(records, tableSize)};
}

}  // namespace

void ReadIndexHeader(TextFile& index, Catalogue& catalogue) {
  IndexHeader& header = catalogue.declared;
  header.countryCount = index.ReadInt();
  header.variableCount = index.ReadInt();
  header.yearCount = index.ReadInt();
  header.firstYear = index.ReadInt();

  catalogue.firstYear = header.firstYear;
  catalogue.countryCount =
      static_cast<std::int16_t>(CountsFor(header.countryCount, Catalogue::kMaxCountries).kept);
  catalogue.variableCount =
      static_cast<std::int16_t>(CountsFor(header.variableCount, Catalogue::kMaxVariables).kept);
  catalogue.yearCount =
      static_cast<std::int16_t>(CountsFor(header.yearCount, Catalogue::kMaxYears).kept);
  // Takes the unclamped number: 1000 declared years give a yearCount of 100 but 1000 lines per
  // country.
  catalogue.linesPerCountry =
      static_cast<std::int16_t>(CountsFor(header.yearCount, Catalogue::kMaxYears).declared);
}

// Works from catalogue.declared, so ReadIndexHeader must have run on the same catalogue first.
void ReadCountries(TextFile& index, Catalogue& catalogue) {
  const RecordCounts counts = CountsFor(catalogue.declared.countryCount, Catalogue::kMaxCountries);
  for (int k = 1; k <= counts.kept; ++k) {
    CountryEntry& entry = catalogue.countries[k];
    // The code stands before the name in the record, the reverse of the order of the struct's
    // members.
    index.ReadText(entry.code);
    index.ReadText(entry.name);
    entry.selected = false;
  }
  // Dropped records are read all the same, so the variable records after them line up.
  CountryEntry dropped;
  // With 251 declared this runs once, for k = 251; with 250 or fewer it does not run.
  for (int k = counts.kept + 1; k <= counts.declared; ++k) {
    index.ReadText(dropped.code);
    index.ReadText(dropped.name);
  }
}

void ReadVariables(TextFile& index, Catalogue& catalogue) {
  const RecordCounts counts = CountsFor(catalogue.declared.variableCount, Catalogue::kMaxVariables);
  for (int k = 1; k <= counts.kept; ++k) {
    VariableEntry& entry = catalogue.variables[k];
    index.ReadText(entry.name);
    entry.selected = false;
  }
  VariableEntry dropped;
  for (int k = counts.kept + 1; k <= counts.declared; ++k) index.ReadText(dropped.name);
}

void LoadCatalogue(TextFile& index, Catalogue& catalogue) {
  ReadIndexHeader(index, catalogue);
  ReadCountries(index, catalogue);
  ReadVariables(index, catalogue);
  index.Close();
  // Clears entries 1..yearCount only; ticks beyond them keep their former value.
  for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = false;
  // Set last, so a load that an exception cuts short leaves the flag as it was.
  catalogue.catalogueLoaded = true;
}
