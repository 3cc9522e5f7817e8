// The operating system calls behind TextFile, in one place, so that a test build can make
// any one of them fail on purpose.
//
// In a build with ZEM56_FAULT_INJECTION defined, every call of the four wrappers is counted
// and traced, and one of them (the n-th since the last Reset) can be made to fail with a
// chosen errno. Every call counts, whatever its outcome: an open of a file that does not
// exist, a read that finds the end of the file, the close after a failed write. Without the
// macro the wrappers are the bare system calls.
#ifndef ZEM56_CONSOLE_SYS_IO_H_
#define ZEM56_CONSOLE_SYS_IO_H_

#include <sys/types.h>

#include <cstddef>
#ifdef ZEM56_FAULT_INJECTION
#include <string>
#include <vector>
#endif

namespace sys_io {

int Open(const char* path, int flags, mode_t mode);
ssize_t Read(int fd, void* buffer, std::size_t count);
ssize_t Write(int fd, const void* buffer, std::size_t count);
int Close(int fd);

#ifdef ZEM56_FAULT_INJECTION
namespace fault {

enum class Operation { kOpen, kRead, kWrite, kClose };

// One call of a wrapper. fd is the descriptor worked on; for kOpen it is the one the open
// gave back (-1 when it failed). path and flags are the open's, empty and 0 for the others.
struct Call {
  Operation operation;
  int fd;
  std::string path;
  int flags;
  bool failed;  // this is the call that was made to fail
};

// The errno a failure of each kind gets unless another is asked for: EACCES for an open,
// EIO for a read and a close, ENOSPC for a write.
int DefaultError(Operation operation);

// Forgets the count, the trace and any armed failure.
void Reset();
// Makes call number n (counting from 1 since the last Reset) fail with error, or with the
// kind's default when error is 0. A failed open, read or write does nothing; a failed close
// still releases the descriptor, as the system does when close reports an error.
void FailAt(long n, int error = 0);
// Calls since the last Reset.
long Count();
// The calls since the last Reset, in order.
const std::vector<Call>& Trace();

}  // namespace fault
#endif

}  // namespace sys_io

#endif  // ZEM56_CONSOLE_SYS_IO_H_
