// AppContext: everything that lives for the whole run of the program, owned by main and
// passed by reference, so that no screen keeps state in globals.
#ifndef ZEM56_APP_APP_CONTEXT_H_
#define ZEM56_APP_APP_CONTEXT_H_

#include <string>
#include <utility>

#include "app/session_log.h"
#include "console/console.h"
#include "dataset/catalogue.h"
#include "subset/subset_menu.h"
#include "text/text_file.h"
#include "ui/menu.h"

struct AppContext {
  AppContext(Console& c, SessionLog& s, std::string folder = "")
      : console(c), session(s), dataSetFolder(std::move(folder)) {}

  Console& console;
  // Where the runs of the screens note the files they wrote; it outlives the context, so that
  // it can be printed after the terminal is given back, whichever way the program ends.
  SessionLog& session;
  // The folder the data set's files are looked up in, as given with -d (empty: the current
  // folder). The names typed at the prompts are taken from the current folder all the same.
  std::string dataSetFolder;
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
