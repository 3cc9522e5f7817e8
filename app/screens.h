// The two jobs the main menu starts, on the context's console: each runs its screens and logs
// the command that repeats the file it wrote.
#ifndef ZEM56_APP_SCREENS_H_
#define ZEM56_APP_SCREENS_H_

#include "app/app_context.h"

// The subsetting screens on the context's data file and catalogue.
void RunSubsetting(AppContext& app);
// The conversion screens.
void RunConversion(AppContext& app);

#endif  // ZEM56_APP_SCREENS_H_
