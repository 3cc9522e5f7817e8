// The operating system calls behind TextFile, in one place, so that a test build can make
// any one of them fail on purpose.
#ifndef ZEM56_CONSOLE_SYS_IO_H_
#define ZEM56_CONSOLE_SYS_IO_H_

#include <sys/types.h>

#include <cstddef>

namespace sys_io {

int Open(const char* path, int flags, mode_t mode);
ssize_t Read(int fd, void* buffer, std::size_t count);
ssize_t Write(int fd, const void* buffer, std::size_t count);
int Close(int fd);

}  // namespace sys_io

#endif  // ZEM56_CONSOLE_SYS_IO_H_
