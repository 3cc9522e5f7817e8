// The operating system calls behind TextFile, and the fault hooks of the test build.
#include "console/sys_io.h"

#include <fcntl.h>
#include <unistd.h>

#ifdef ZEM56_FAULT_INJECTION
#include <cerrno>
#endif

namespace sys_io {

#ifndef ZEM56_FAULT_INJECTION

int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t Read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }
ssize_t Write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }
int Close(int fd) { return ::close(fd); }

#else

namespace fault {
namespace {

// The wrappers are free functions called from deep inside TextFile, so the hooks can only
// reach them through state of their own; it exists in the test build alone.
struct State {
  long count = 0;
  long failAt = 0;  // 0: no failure armed
  int error = 0;
  std::vector<Call> trace;
};

State& TheState() {
  static State state;
  return state;
}

// Counts the call and tells whether it is the one to fail; if so errno is what it sets.
bool Enter(Operation operation, int fd, const char* path, int flags, int& error) {
  State& state = TheState();
  ++state.count;
  const bool fail = state.count == state.failAt;
  state.trace.push_back(Call{operation, fd, path, flags, fail});
  if (fail) error = state.error != 0 ? state.error : DefaultError(operation);
  return fail;
}

}  // namespace

int DefaultError(Operation operation) {
  switch (operation) {
    case Operation::kOpen:
      return EACCES;
    case Operation::kWrite:
      return ENOSPC;
    case Operation::kRead:
    case Operation::kClose:
      break;
  }
  return EIO;
}

void Reset() { TheState() = State{}; }

void FailAt(long n, int error) {
  TheState().failAt = n;
  TheState().error = error;
}

long Count() { return TheState().count; }

const std::vector<Call>& Trace() { return TheState().trace; }

}  // namespace fault

using fault::Operation;

int Open(const char* path, int flags, mode_t mode) {
  int error = 0;
  if (fault::Enter(Operation::kOpen, -1, path, flags, error)) {
    errno = error;
    return -1;
  }
  const int fd = ::open(path, flags, mode);
  fault::TheState().trace.back().fd = fd;
  return fd;
}

ssize_t Read(int fd, void* buffer, std::size_t count) {
  int error = 0;
  if (fault::Enter(Operation::kRead, fd, "", 0, error)) {
    errno = error;
    return -1;
  }
  return ::read(fd, buffer, count);
}

ssize_t Write(int fd, const void* buffer, std::size_t count) {
  int error = 0;
  if (fault::Enter(Operation::kWrite, fd, "", 0, error)) {
    errno = error;
    return -1;
  }
  return ::write(fd, buffer, count);
}

int Close(int fd) {
  int error = 0;
  if (fault::Enter(Operation::kClose, fd, "", 0, error)) {
    ::close(fd);
    errno = error;
    return -1;
  }
  return ::close(fd);
}

#endif

}  // namespace sys_io
