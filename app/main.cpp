// The program's entry: a terminal console, the main menu, and a clean end on every way out.
#include <cstdio>

#include "app/main_menu.h"
#include "console/run_time_error.h"

int main() {
  std::fputs("zem56: the terminal backend is not built yet\n", stderr);
  return 1;
}
