// The catalogue: what the program knows of the data set (its countries, variables and years,
// with the user's ticks on them) and how it is loaded from the index file.
//
// The index file is read as one stream of characters: four whole numbers (countryCount,
// variableCount, yearCount, firstYear, separated by any characters of code 32 or below), then
// countryCount records of 17 characters (a 3-character code and a 14-character name) and
// variableCount records of 6 characters (a name), with no separators. The first country
// record begins with the character that ended firstYear. A record field stops early at a CR,
// a Ctrl-Z or the end of the file, so a CR anywhere in the record stretch empties every
// field after it; a line feed there is an ordinary character.
//
// Counts the tables cannot hold. The tables hold 250 countries, 100 years and 50 variables.
// A declared count above a table's size loads as many entries as the table holds and still
// reads (and drops) the records of the rest, so that the variable records after the country
// records stay aligned; a count below 1 loads nothing. countryCount, yearCount and
// variableCount are these clamped numbers (0..250, 0..100, 0..50): the selection lists and
// the extraction use them and never look past them. The data file still holds
// linesPerCountry lines for each country (the declared yearCount, or 0 when that is
// negative), so a reader of the data file steps over whole blocks of that many lines; years
// beyond the 100th are never selectable. The numbers as declared are kept in `declared`.
#ifndef ZEM56_DATASET_CATALOGUE_H_
#define ZEM56_DATASET_CATALOGUE_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "text/short_string.h"
#include "text/text_file.h"

struct CountryEntry {
  ShortString<14> name;
  ShortString<3> code;
  bool selected = false;
};

struct VariableEntry {
  ShortString<6> name;
  bool selected = false;
};

// The four numbers at the head of the index file, as written there.
struct IndexHeader {
  std::int16_t countryCount = 0;
  std::int16_t variableCount = 0;
  std::int16_t yearCount = 0;
  std::int16_t firstYear = 0;
};

// A table numbered from 1 to N, as the screens and the index number its entries. An index
// outside 1..N is a programming error and aborts rather than touch memory beyond the table.
template <typename T, int N>
class NumberedTable {
 public:
  static constexpr int kSize = N;

  T& operator[](int k) { return entries_[Slot(k)]; }
  const T& operator[](int k) const { return entries_[Slot(k)]; }
  static constexpr int size() { return N; }

 private:
  static std::size_t Slot(int k) {
    if (k < 1 || k > N) std::abort();
    return static_cast<std::size_t>(k - 1);
  }

  std::array<T, N> entries_{};
};

// The catalogue: the tables with their ticks, the counts in use and the two flags. The
// application owns one for the whole run.
struct Catalogue {
  static constexpr int kMaxCountries = 250;
  static constexpr int kMaxYears = 100;
  static constexpr int kMaxVariables = 50;

  NumberedTable<CountryEntry, kMaxCountries> countries;
  NumberedTable<bool, kMaxYears> yearSelected;  // entry k: the year firstYear + k - 1
  NumberedTable<VariableEntry, kMaxVariables> variables;

  std::int16_t countryCount = 0;   // entries in use, 0..kMaxCountries
  std::int16_t variableCount = 0;  // entries in use, 0..kMaxVariables
  std::int16_t yearCount = 0;      // entries in use, 0..kMaxYears
  std::int16_t firstYear = 0;
  std::int16_t linesPerCountry = 0;  // data file lines per country, >= yearCount
  IndexHeader declared;              // the numbers as the index file gives them

  bool dataFileOpen = false;     // both files were opened; the data file stays open
  bool catalogueLoaded = false;  // the index file has been read

  // The year of entry k, firstYear + k - 1 in 16-bit wrap-around arithmetic.
  std::int16_t YearOf(int k) const {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(firstYear) +
                                     static_cast<std::uint16_t>(k - 1));
  }
};

// Reads the four numbers into catalogue.declared, and sets firstYear, the clamped counts and
// linesPerCountry from them. A number that is not an integer stops the program with
// RunTimeError 106; a missing one reads as 0.
void ReadIndexHeader(TextFile& index, Catalogue& catalogue);

// Reads the declared number of country records; the first countryCount of them fill
// entries 1..countryCount (code, then name, tick cleared) and the rest are read and dropped.
void ReadCountries(TextFile& index, Catalogue& catalogue);

// Reads the declared number of variable records in the same way into variables.
void ReadVariables(TextFile& index, Catalogue& catalogue);

// The whole load: the header, the countries, the variables, then closes the index file,
// clears the year ticks and sets catalogueLoaded. Read and close failures stop the program
// with a RunTimeError; a stop signal throws ProgramEnd (stop_signals.h), as every read here.
void LoadCatalogue(TextFile& index, Catalogue& catalogue);

#endif  // ZEM56_DATASET_CATALOGUE_H_
