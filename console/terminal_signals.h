// The terminal's signal handling: the process-wide state the handlers read, and the handlers.
//
// While installed, Ctrl-C becomes a break request, and every other signal whose default ends
// the process (SIGHUP, SIGTERM, SIGQUIT, SIGUSR1, the real-time signals, SIGALRM from
// anyone but the program's own alarm, ...) a request to end it as that signal would, with a
// safety net: the process ends on its own a little later if no check point acts on it.
// SIGPIPE and SIGXFSZ do nothing, so that the write behind them fails and the I/O check
// stops the program. A resize or a resumption is noted for the backend to act on, and a
// crash signal gives the terminal its settings back with async-signal-safe calls before the
// process dies. A signal ignored when the program started stays ignored (but Ctrl-C). Every
// handler wakes a wait on WakeFd(). Programs started from here get the default handling,
// as handlers do not outlive an exec. Signal handlers cannot reach an object, so this state is
// process-wide; only one terminal may use it at a time.
#ifndef ZEM56_CONSOLE_TERMINAL_SIGNALS_H_
#define ZEM56_CONSOLE_TERMINAL_SIGNALS_H_

#include <termios.h>

namespace terminal_signals {

// Remembers the terminal (its descriptors and the settings to give back in an emergency) and
// installs the handlers; from now on the terminal counts as being in raw mode. Throws
// std::system_error when the wake-up pipe cannot be made.
void Install(int ttyFd, int outFd, const termios& saved);
// Puts the handlers back as they were found and ends the safety net.
void Remove();

// Readable after a handled signal until Drain.
int WakeFd();
void Drain();

// Whether a resize (a resumption) came since the last call.
bool TakeResized();
bool TakeResumed();

}  // namespace terminal_signals

#endif  // ZEM56_CONSOLE_TERMINAL_SIGNALS_H_
