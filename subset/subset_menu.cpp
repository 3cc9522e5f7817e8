// The subsetting screen.
#include "subset/subset_menu.h"

#include <cstdint>
#include <optional>

#include "dataset/data_files.h"
#include "subset/selection_lists.h"
#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

// Drives the subsetting screen: it opens the data set and loads the catalogue when that is still
// to be done, then loops over the menu until a return. The numbers tie three places together,
// being the index of an item's label, the value the menu hands back and the case that acts on it.
// Ticks live in the catalogue and one flag for each list in choices; the extraction starts only
// when all three flags are set.
enum : std::int16_t {
  kSelectCountries = 1,
  kSelectYears,
  kSelectVariables,
  kClearCountries,
  kClearYears,
  kClearVariables,
  kPerformSubsetting,
  kReturn,
};

void FillItems(MenuItems& items) {
  items[kSelectCountries] = "Select Countries";
  items[kSelectYears] = "Select Years";
  items[kSelectVariables] = "Select Variables";
  items[kClearCountries] = "Clear Country Selection List";
  items[kClearYears] = "Clear Year Selection List";
  items[kClearVariables] = "Clear Variable Selection List";
  items[kPerformSubsetting] = "Perform Subsetting";
  items[kReturn] = "Return to Main Menu";
}

// One line from row 20 on for each list without a tick, then "Press any key.".
void ShowEmptyLists(Console& console, const SubsetChoices& choices) {
  // Written below the menu, which stays on screen. The key prompt comes from the WaitForKey call
  // in SubsetMenu.
  console.GotoXY(1, 20);
  const auto say = [&console](const char* message) {
    console.Write("     ");
    console.Write(message);
    console.WriteLn();
  };
  if (!choices.countriesChosen) say("No countries have been selected.");
  if (!choices.yearsChosen) say("No years have been selected.");
  if (!choices.variablesChosen) say("No variables have been selected.");
}

// The "File Error." screen for a data set file that did not open, then one key.
void ShowMissingFile(Console& console, MissingDataFile file) {
  console.ClearScreen();
  console.GotoXY(1, 3);
  console.Write("File Error.");
  console.WriteLn();
  console.WriteLn();
  // Every value but kDataFile names the index file, so kNone must be ruled out before the call.
  console.Write(file == MissingDataFile::kDataFile ? "ZEM56.ASC missing or unreadable."
                                                   : "ZEM56.IDX missing or unreadable.");
  console.WriteLn();
  WaitForKey(console);
}

}  // namespace

void SubsetMenu(Console& console, TextFile& dataFile, Catalogue& catalogue, SubsetChoices& choices,
                const ExtractionDone& done, const std::string& folder) {
  TextFile indexFile;
  if (!catalogue.dataFileOpen) {
    FileName dataFileName;
    const MissingDataFile missing =
        OpenDataFiles(dataFileName, dataFile, indexFile, catalogue, folder);
    if (missing != MissingDataFile::kNone) {
      ShowMissingFile(console, missing);
      return;
    }
  }
  std::int16_t choice = 0;
  if (!catalogue.catalogueLoaded) {
    LoadCatalogue(indexFile, catalogue);
    // Reset only together with a load; later visits skip both, so ticks and flags last.
    choices = SubsetChoices{};
  }

  MenuItems items;
  FillItems(items);
  for (;;) {
    console.ClearScreen();
    console.Write("Obtain a Subset of ZEM5.6");
    console.WriteLn();
    // choice goes in as the item to highlight and comes back as the item taken, so the menu
    // reopens where it was left; the 0 of a new visit shows item 1.
    ChooseFromMenu(console, choice, 8, 13, 7, items, choice);
    switch (choice) {
      case kSelectCountries:
        choices.countriesChosen = SelectCountries(console, catalogue);
        break;
      case kSelectYears:
        choices.yearsChosen = SelectYears(console, catalogue);
        break;
      case kSelectVariables:
        choices.variablesChosen = SelectVariables(console, catalogue);
        break;
      case kClearCountries:
        for (int k = 1; k <= catalogue.countryCount; ++k) catalogue.countries[k].selected = false;
        // The flag must fall with the ticks, or Perform Subsetting would start with an empty list.
        choices.countriesChosen = false;
        break;
      case kClearYears:
        for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = false;
        choices.yearsChosen = false;
        break;
      case kClearVariables:
        for (int k = 1; k <= catalogue.variableCount; ++k) catalogue.variables[k].selected = false;
        choices.variablesChosen = false;
        break;
      case kPerformSubsetting:
        if (choices.countriesChosen && choices.yearsChosen && choices.variablesChosen) {
          const std::optional<ExtractionWritten> written =
              RunExtraction(console, dataFile, catalogue);
          // Nothing is reported when no file was written whole. done may be empty, as it is by
          // default, and calling an empty std::function throws.
          if (written && done) done(*written);
        } else {
          ShowEmptyLists(console, choices);
          // Moves the highlight to the first item for the next round of the loop.
          choice = kSelectCountries;
          WaitForKey(console);
        }
        break;
      default:  // "Return to Main Menu" or Esc
        return;
    }
  }
}
