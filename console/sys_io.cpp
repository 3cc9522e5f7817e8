// The operating system calls behind TextFile.
#include "console/sys_io.h"

#include <fcntl.h>
#include <unistd.h>

namespace sys_io {

int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }
ssize_t Read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }
ssize_t Write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }
int Close(int fd) { return ::close(fd); }

}  // namespace sys_io
