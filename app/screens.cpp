// The two jobs of the main menu.
#include "app/main_menu.h"
#include "convert/convert_file.h"
#include "subset/subset_menu.h"

void RunSubsetting(AppContext& app) {
  SubsetMenu(app.console, app.dataFile, app.catalogue, app.subsetChoices);
}

void RunConversion(AppContext& app) { ConvertFile(app.console, app.menuItems); }
