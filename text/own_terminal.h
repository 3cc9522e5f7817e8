// The program's own terminal as a file: whether a file the program writes is the terminal
// the screens are painted on, so that what goes into such a file is known to stand on the
// screen among the cells the painter drew.
//
// The terminal backend registers its terminal while it lives; a text file written to that same
// terminal leaves a note that the next clear of the screen takes as the sign to repaint the
// terminal whole. Without a registered terminal (the command-line jobs) no file is the terminal.
#ifndef ZEM56_TEXT_OWN_TERMINAL_H_
#define ZEM56_TEXT_OWN_TERMINAL_H_

namespace own_terminal {

// Registers the terminal open at fd as the program's own, until Forget.
void Register(int fd);
// No file is the program's own terminal from now on.
void Forget();

// Whether fd is open on the program's own terminal: the same device and inode, or the name
// every terminal has for itself (/dev/tty), which is the own one for a program run on it.
bool Is(int fd);

// Notes that bytes went to the own terminal through a file.
void NoteWritten();
// Whether bytes went so since the last look; the note is cleared.
bool TakeWritten();

}  // namespace own_terminal

#endif  // ZEM56_TEXT_OWN_TERMINAL_H_
