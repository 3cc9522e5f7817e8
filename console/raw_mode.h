// Raw mode: the terminal settings the program runs under, made from the ones it found.
#ifndef ZEM56_CONSOLE_RAW_MODE_H_
#define ZEM56_CONSOLE_RAW_MODE_H_

#include <termios.h>

// The raw-mode settings made from the terminal's own: no line editing, echo or output
// processing, 8-bit characters, Ctrl-S, Ctrl-Q, Ctrl-Z and Ctrl-\ as plain keys, and Ctrl-C
// (only it) as the interrupt signal, without discarding what is queued.
termios MakeRawTermios(const termios& saved);

#endif  // ZEM56_CONSOLE_RAW_MODE_H_
