// The two jobs of the main menu.
#include "app/main_menu.h"

void RunSubsetting(AppContext&) {}

void RunConversion(AppContext&) {}
