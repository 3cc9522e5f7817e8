// Waiting for a descriptor that takes no more bytes for now (a pipe or a terminal that is not
// read), in a way that a request to stop the program still gets through.
//
// The files and the terminal are written without blocking; when a write would block, the
// writer calls WaitToWrite. It sleeps until the descriptor takes bytes again, but comes back
// at once when an interrupt request is pending or arrives meanwhile (the signal handlers wake
// it), so the request is acted on within moments however long the reader sleeps. Once the
// program is stopping, the wait is short: a reader that has stopped reading cannot hold up
// the end, and what already reached it stays.
#ifndef ZEM56_CONSOLE_WRITE_WAIT_H_
#define ZEM56_CONSOLE_WRITE_WAIT_H_

#include <chrono>

enum class WriteWait {
  kReady,        // the descriptor takes bytes again (or has failed, which the write reports)
  kInterrupted,  // an interrupt request is pending
  kGaveUp,       // the program is stopping and the reader took nothing for kStopWait
};

// How long a write waits for room once the program is stopping.
inline constexpr std::chrono::milliseconds kStopWait{200};

WriteWait WaitToWrite(int fd);

#endif  // ZEM56_CONSOLE_WRITE_WAIT_H_
