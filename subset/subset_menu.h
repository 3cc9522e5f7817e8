// SubsetMenu: the subsetting screen. It opens the data set and loads the catalogue on the
// first visit, and from its eight items the user ticks countries, years and variables, clears
// a list, or runs the extraction.
#ifndef ZEM56_SUBSET_SUBSET_MENU_H_
#define ZEM56_SUBSET_SUBSET_MENU_H_

#include <functional>
#include <string>

#include "console/console.h"
#include "dataset/catalogue.h"
#include "subset/extraction.h"
#include "text/text_file.h"

// Whether each selection list holds a tick, as the lists last reported it. The application
// keeps one for the whole run, beside the catalogue.
struct SubsetChoices {
  bool countriesChosen = false;
  bool yearsChosen = false;
  bool variablesChosen = false;
};

// Told of every file an extraction run wrote whole, while the ticks that wrote it stand.
using ExtractionDone = std::function<void(const ExtractionWritten& written)>;

// Runs the subsetting screen until "Return to Main Menu" or Esc. When the data set's files
// cannot be opened it shows why and returns at once. The data file stays open on leaving.
// The data set's files are looked up in folder (empty: the current one); the names typed at
// the output prompt are the user's own, taken from the current folder.
void SubsetMenu(Console& console, TextFile& dataFile, Catalogue& catalogue, SubsetChoices& choices,
                const ExtractionDone& done = {}, const std::string& folder = "");

#endif  // ZEM56_SUBSET_SUBSET_MENU_H_
