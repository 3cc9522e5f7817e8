// Waiting for a descriptor that takes no more bytes for now (a pipe or a terminal that is not
// read), in a way that a request to stop the program still gets through.
//
// The files and the terminal are written without blocking; when a write would block, the
// writer calls WaitToWrite. It sleeps until the descriptor takes bytes again, but comes back
// at once when a stop request is pending or arrives meanwhile (the signal handlers wake it),
// so the request is acted on within moments however long the reader sleeps; it comes back
// too when the window was resized or the program resumed, so the screen can follow at once.
// Once the program is stopping, a write-out waits kStopWait in all, however its waits split
// the time: a reader that has stopped reading, or takes a little now and then, cannot hold up
// the end, and what already reached it stays.
#ifndef ZEM56_STOP_WRITE_WAIT_H_
#define ZEM56_STOP_WRITE_WAIT_H_

#include <chrono>

#include "stop/clock.h"

enum class WriteWait {
  kReady,        // the descriptor takes bytes again (or has failed, which the write reports)
  kStopPending,  // a stop request is pending
  kNoticed,      // a resize or a resumption came (stop_signals::Noticed changed)
  kGaveUp,       // the program is stopping and the write-out has waited kStopWait
};

// How long a write-out waits for room in all once the program is stopping.
inline constexpr std::chrono::milliseconds kStopWait{200};

// writeBegan: when the write-out that waits began (by now). noticed: the count of resizes and
// resumptions the writer has seen, brought up to date with kNoticed.
WriteWait WaitToWrite(int fd, std::chrono::steady_clock::time_point writeBegan, unsigned& noticed,
                      Clock now = SteadyNow);

#endif  // ZEM56_STOP_WRITE_WAIT_H_
