// The keyboard prompts: whole numbers, numbers in a range, yes/no answers, "Press any key."
// and runs of blanks.
//
// None of them clears the screen. A wrong answer is refused with the bell and a message, and
// asked for again without limit; none of them ever reports a failure to its caller.
#ifndef ZEM56_UI_PROMPTS_H_
#define ZEM56_UI_PROMPTS_H_

#include <cstdint>

#include "console/console.h"
#include "text/format.h"
#include "text/short_string.h"

// Reads an optionally negative run of digits (the first 10 characters of the line), in
// 16-bit wrap-around arithmetic.
void ReadInteger(Console& console, std::int16_t& value);

// ReadInteger until the value lies from low to high, then ends the line.
void ReadIntegerInRange(Console& console, std::int16_t& value, std::int16_t low, std::int16_t high);

// Waits for Y, y, N or n, echoes it and ends the line; true for yes.
bool AskYesNo(Console& console);

// "Press any key." at column 20 of the row below the cursor, then one key code.
void WaitForKey(Console& console);

#endif  // ZEM56_UI_PROMPTS_H_
