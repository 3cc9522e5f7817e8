// Waiting for room to write, woken by signals.
#include "stop/write_wait.h"

#include <poll.h>

#include <cerrno>

#include "stop/stop_signals.h"

namespace {

bool Writable(const pollfd& fd) { return fd.revents != 0; }

}  // namespace

WriteWait WaitToWrite(int fd, std::chrono::steady_clock::time_point writeBegan, unsigned& noticed,
                      Clock now) {
  if (stop_signals::Stopping()) {
    const auto deadline = writeBegan + kStopWait;
    for (;;) {
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now());
      if (left.count() <= 0) return WriteWait::kGaveUp;
      pollfd out{fd, POLLOUT, 0};
      if (poll(&out, 1, static_cast<int>(left.count())) > 0 && Writable(out)) {
        return WriteWait::kReady;
      }
    }
  }
  for (;;) {
    if (stop_signals::Pending() != stop_signals::Kind::kNone) return WriteWait::kStopPending;
    if (stop_signals::Noticed() != noticed) {
      noticed = stop_signals::Noticed();
      return WriteWait::kNoticed;
    }
    // A signal that comes after the looks above leaves a byte in the wake-up pipe, so the poll
    // returns at once; without the pipe the signal cuts the poll short.
    pollfd fds[2] = {{fd, POLLOUT, 0}, {stop_signals::WakeFd(), POLLIN, 0}};
    const int ready = poll(fds, 2, -1);
    if (ready < 0 && errno != EINTR) return WriteWait::kReady;  // the write will say what is wrong
    if (ready > 0 && fds[1].revents != 0) stop_signals::Drain();
    if (ready > 0 && Writable(fds[0])) return WriteWait::kReady;
  }
}
