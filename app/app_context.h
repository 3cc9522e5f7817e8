// AppContext: everything that lives for the whole run of the program, owned by main and
// passed by reference, so that no screen keeps state in globals.
#ifndef ZEM56_APP_APP_CONTEXT_H_
#define ZEM56_APP_APP_CONTEXT_H_

#include "console/console.h"
#include "console/text_file.h"
#include "dataset/catalogue.h"
#include "subset/subset_menu.h"
#include "ui/menu.h"

struct AppContext {
  explicit AppContext(Console& c) : console(c) {}

  Console& console;
  // The menu list shared by the main menu and the conversion options menu.
  MenuItems menuItems;
  // The countries, years and variables with their ticks, and the flags dataFileOpen and
  // catalogueLoaded.
  Catalogue catalogue;
  // Whether each selection list holds a tick.
  SubsetChoices subsetChoices;
  // The data set's data file: opened on the first visit of the subsetting screen on which
  // both data set files exist, closed when the program ends.
  TextFile dataFile;
};

#endif  // ZEM56_APP_APP_CONTEXT_H_
