// Interrupts: requests that arrive from outside the program's flow (Ctrl-C, the terminal
// closing, a termination request), recorded by signal handlers and acted on at the next
// console operation or file buffer transfer.
#ifndef ZEM56_CONSOLE_INTERRUPTS_H_
#define ZEM56_CONSOLE_INTERRUPTS_H_

namespace interrupts {

enum class Kind { kNone = 0, kBreak, kHangUp, kTerminate };

// Async-signal-safe. A hang-up or termination outranks a pending break.
void Request(Kind kind, int signal_number = 0);
Kind Pending();
int PendingSignal();
// Forgets the request, and that the program is stopping.
void Clear();

// The program acts on a request: it is on its way out, and what it still writes out should
// not wait long for a reader that has stopped reading.
void BeginStop();
bool Stopping();

// Called by long-running file work (at every buffer transfer) so that an interrupt is acted
// on, and a deferred screen update shown, even when no console operation happens for a while.
class Poller {
 public:
  virtual ~Poller() = default;
  virtual void Poll() = 0;
};
void SetPoller(Poller* poller);
// Calls the poller, if one is set.
void Poll();

}  // namespace interrupts

#endif  // ZEM56_CONSOLE_INTERRUPTS_H_
