// The small-window notice: what a terminal smaller than the 80x25 screen shows in its place.
#ifndef ZEM56_CONSOLE_SMALL_WINDOW_NOTICE_H_
#define ZEM56_CONSOLE_SMALL_WINDOW_NOTICE_H_

#include <string>

// The notice as terminal bytes: it clears the terminal and writes the text wrapped to the
// given width, as many lines as the given rows hold.
std::string SmallTerminalNotice(int columns, int rows);

#endif  // ZEM56_CONSOLE_SMALL_WINDOW_NOTICE_H_
