// MainMenu: the title screen and the program's outermost loop.
#ifndef ZEM56_APP_MAIN_MENU_H_
#define ZEM56_APP_MAIN_MENU_H_

#include "app/app_context.h"

// Runs the main menu until "Exit to DOS", then clears the screen, leaves the cursor at
// column 1, row 13 and closes the data file if it is open.
void MainMenu(AppContext& app);

// The full-screen program on console: MainMenu over a context of its own, whose log of the
// files written is not printed.
void RunMainMenu(Console& console);

#endif  // ZEM56_APP_MAIN_MENU_H_
