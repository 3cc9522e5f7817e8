// Stop signals: the one table of the signals that end the program, their handlers, the
// requests they leave, the wake-up pipe and the safety net, for both front ends.
//
// A handler only records a stop request: Ctrl-C the Ctrl-Break, every other signal whose default
// ends the process (SIGHUP, SIGTERM, SIGQUIT, SIGUSR1, SIGALRM from anyone but the safety net, the
// real-time signals, ...) a request to end as that signal would. The front end acts on a
// request at its next stop check (the StopCheck below, called at every input buffer refill
// and when a write cannot go on): the screens write out their files, give the terminal back
// and end as the signal; a job writes out every line it has taken, removes its temporary file
// and ends the same way. The safety net ends the process on its own a little later should no
// stop check come: it gives the terminal back and removes the temporary file first.
//
// SIGPIPE (in the screens) and SIGXFSZ do nothing, so the write behind them fails and is
// reported as any failed write; a job ends as SIGPIPE itself, its reader having gone away. A
// resize or a resumption is noted. A crash signal that another process sent (kill -SEGV) is a
// request to end like SIGTERM; a crash of the program's own gives the terminal its settings
// back and removes the temporary file with async-signal-safe calls before the process dies. A
// signal ignored when the program started stays ignored (but Ctrl-C in the screens). Every handler
// wakes a wait on WakeFd(). Programs started from here get the default handling, as handlers
// do not outlive an exec. Signal handlers cannot reach an object, so all of this is
// process-wide; one front end installs it at a time.
#ifndef ZEM56_STOP_STOP_SIGNALS_H_
#define ZEM56_STOP_STOP_SIGNALS_H_

#include <signal.h>
#include <termios.h>

#include <string>

namespace stop_signals {

// --- The requests the handlers leave ---------------------------------------------------------

enum class Kind { kNone = 0, kBreak, kHangUp, kTerminate };

// Async-signal-safe. A hang-up or termination outranks a pending break.
void Request(Kind kind, int signal_number = 0);
Kind Pending();
// The signal behind the pending request (SIGINT for a break in a job), 0 when none.
int PendingSignal();
// Forgets the request, and that the program is stopping.
void Clear();

// The program acts on a request: it is on its way out, and what it still writes out should
// not wait long for a reader that has stopped reading.
void BeginStop();
bool Stopping();

// The front end's stop check, called by long-running file work (at every buffer refill, and
// when a write cannot go on) so that a request is acted on, and a deferred screen update
// shown, even when no console operation happens for a while. Acting on a request throws
// ProgramEnd (run_time_error.h).
class StopCheck {
 public:
  virtual ~StopCheck() = default;
  virtual void CheckStop() = 0;
};
void SetStopCheck(StopCheck* check);
// Calls the stop check, if one is set. Throws what it throws.
void CheckStop();

// What gives a terminal back the state the program found it in: default colours, autowrap on,
// the cursor visible. The terminal backend ends its last frame with it; a crash or the safety
// net writes it from the signal handler.
inline constexpr char kTerminalResetBytes[] = "\x1b[0m\x1b[?7h\x1b[?25h";

// --- The handlers ----------------------------------------------------------------------------

enum class FrontEnd {
  kScreens,  // Ctrl-C is the program's Ctrl-Break, SIGPIPE a failed write
  kJob,      // Ctrl-C ends the job as SIGINT, SIGPIPE as SIGPIPE
};

// Makes the wake-up pipe and installs the handlers. Throws std::system_error when the pipe
// cannot be made; nothing is installed then.
void Install(FrontEnd frontEnd);
// Puts the handlers back as they were found, ends the safety net, closes the pipe and forgets
// the terminal.
void Remove();

// The terminal a crash or the safety net gives its settings back to (the descriptors and the
// settings found), from now until ForgetTerminal or Remove.
void RegisterTerminal(int ttyFd, int outFd, const termios& saved);
// No terminal is given its settings back from now on.
void ForgetTerminal();

// Readable after a handled signal until Drain.
int WakeFd();
void Drain();

// Whether a resize (a resumption) came since the last call.
bool TakeResized();
bool TakeResumed();
// How many resizes and resumptions came so far: a wait that sees it change knows the screen
// wants repainting.
unsigned Noticed();

// Ends the process as the signal does by default, the handlers removed.
[[noreturn]] void EndAs(int signal_number);

// --- A job's temporary file --------------------------------------------------------------

// The file a crash or the safety net removes from now on: name in the folder open as folder
// (a descriptor that stays open until DisarmRemovalOnSignal); false when the name is too long to be
// kept.
bool ArmRemovalOnSignal(int folder, const std::string& name);
// Nothing is removed from now on.
void DisarmRemovalOnSignal();

// Holds the ending signals back for its lifetime, so that a temporary file and the name the
// handlers remove come into being together, and so that a look at the stop requests still
// holds when the rename it allowed is made.
class SignalsHeldBack {
 public:
  SignalsHeldBack();
  ~SignalsHeldBack();
  SignalsHeldBack(const SignalsHeldBack&) = delete;
  SignalsHeldBack& operator=(const SignalsHeldBack&) = delete;

 private:
  sigset_t previous_;
};

}  // namespace stop_signals

#endif  // ZEM56_STOP_STOP_SIGNALS_H_
