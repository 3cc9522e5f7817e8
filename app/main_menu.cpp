// The title screen and the main loop.
#include "app/main_menu.h"

#include <cstdint>

#include "app/screens.h"

namespace {

// Draws the title screen with its three-item menu, then loops: the chosen number starts the
// conversion or the subsetting, and the screen is drawn afresh when either returns. The context
// carries the menu list, catalogue and data file from one round to the next.
constexpr const char* kTitle = "ZEM 5.6:  Subsetting and Format Conversion Program";
constexpr const char* kVersion = "Version 3c";
constexpr const char* kNotice = "Free software under the MIT licence; no warranty.";

void DrawMainScreen(Console& console, MenuItems& items) {
  console.ClearScreen();
  console.GotoXY(8, 2);
  console.Write(kTitle);
  console.WriteLn();
  console.GotoXY(30, 3);
  console.Write(kVersion);
  console.WriteLn();
  console.GotoXY(15, 5);
  console.Write(kNotice);
  console.WriteLn();
  // The conversion options menu uses this same list, so the texts are set again on every draw.
  items[1] = "Output a Subset of ZEM 5.6";
  items[2] = "Change the Format of a ZEM 5.6 ASCII File";
  items[3] = "Exit to DOS";
  console.GotoXY(3, 19);
  console.Write("This program may be used to select and output a subset of");
  console.WriteLn();
  console.Write("   of the original ZEM 5.6 ASCII file or to convert a subset");
  console.WriteLn();
  console.Write("   into the desired format for use in a specific application.");
  console.WriteLn();
}

}  // namespace

void MainMenu(AppContext& app) {
  Console& console = app.console;
  console.SetForeground(15);
  console.SetBackground(0);
  app.catalogue.catalogueLoaded = false;
  app.catalogue.dataFileOpen = false;
  std::int16_t mainChoice = 0;
  while (mainChoice != 3) {
    DrawMainScreen(console, app.menuItems);
    // The last choice goes in as the starting highlight and the new one comes out: after 2, row 11
    // is lit. The initial 0 lights row 10.
    ChooseFromMenu(console, mainChoice, 3, 13, 10, app.menuItems, mainChoice);
    if (mainChoice == 2) {
      RunConversion(app);
    } else if (mainChoice == 1) {
      RunSubsetting(app);
    }
  }
  console.ClearScreen();
  console.GotoXY(1, 13);
  if (app.catalogue.dataFileOpen) app.dataFile.Close();
}

void RunMainMenu(Console& console) {
  SessionLog session;
  AppContext app(console, session);
  MainMenu(app);
}
