// Waiting for room to write, woken by signals.
#include "console/write_wait.h"

#include <poll.h>

#include <cerrno>

#include "console/interrupts.h"
#include "console/terminal_signals.h"

namespace {

bool Writable(const pollfd& fd) { return fd.revents != 0; }

}  // namespace

WriteWait WaitToWrite(int fd, std::chrono::steady_clock::time_point writeBegan) {
  if (interrupts::Stopping()) {
    const auto deadline = writeBegan + kStopWait;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return WriteWait::kGaveUp;
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, static_cast<int>(left.count())) > 0 && Writable(out)) {
        return WriteWait::kReady;
      }
    }
  }
  for (;;) {
    if (interrupts::Pending() != interrupts::Kind::kNone) return WriteWait::kInterrupted;
    // A signal that comes after the look above leaves a byte in the wake-up pipe, so the poll
    // returns at once; without the pipe (no terminal) the signal cuts the poll short.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {terminal_signals::WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno != EINTR) return WriteWait::kReady;  // the write will say what is wrong
    if (ready > 0 && fds[1].revents != 0) terminal_signals::Drain();
    if (ready > 0 && Writable(fds[0])) return WriteWait::kReady;
  }
}
