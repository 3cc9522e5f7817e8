// The two jobs of the main menu.
#include "app/screens.h"

#include "cli/repeat_commands.h"
#include "convert/convert_file.h"
#include "subset/subset_menu.h"

// Runs each job's screens and turns what they report as written into a logged command: subsetting
// through a callback, conversion through its return value.
void RunSubsetting(AppContext& app) {
  SubsetMenu(
      app.console, app.dataFile, app.catalogue, app.subsetChoices,
      [&app](const ExtractionWritten& written) {
        app.session.commands.push_back(SubsetCommand(app.catalogue, written, app.dataSetFolder));
      },
      app.dataSetFolder);
}

void RunConversion(AppContext& app) {
  // An empty result means there is no file to repeat, so nothing is logged.
  if (const std::optional<ConversionWritten> written = ConvertFile(app.console, app.menuItems)) {
    app.session.commands.push_back(ConvertCommand(*written));
  }
}
