// The operating system's own calls behind both implementations of the file system seam.
#include "files/system_calls.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>

namespace file_system::os {

// Forwards operations on paths and descriptors to POSIX and hands back the system's own result, so
// a failure shows as -1 with the reason in errno. Duplicate, SetBlocking and ListFolder add a
// choice or several steps of their own. The only state involved is errno, which a caller must read
// before its next system call.
int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

int MakeTemporary(char* pattern, int flags) { return ::mkostemp(pattern, flags); }

// A negative `to` takes the lowest free descriptor, closed on exec; otherwise the copy lands on
// `to` itself, replacing whatever was open there.
int Duplicate(int fd, int to) { return to < 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : ::dup2(fd, to); }

ssize_t Read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }

ssize_t Write(int fd, const void* buffer, std::size_t count) { return ::write(fd, buffer, count); }

off_t Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

int Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

int Close(int fd) { return ::close(fd); }

int Stat(const char* path, struct stat* info) { return ::stat(path, info); }

int FStat(int fd, struct stat* info) { return ::fstat(fd, info); }

int SetBlocking(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  return status == -1 ? -1 : ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
}

int ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

int Rename(const char* from, const char* to) { return ::rename(from, to); }

int Unlink(const char* path) { return ::unlink(path); }

ssize_t ReadLink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}

int Access(const char* path, int mode) { return ::access(path, mode); }

long NameLimit(const char* folder) { return ::pathconf(folder, _PC_NAME_MAX); }

int ListFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  DIR* const listing = ::opendir(folder);
  if (listing == nullptr) return -1;
  // readdir returns null both at the end and on an error, so only an errno zeroed beforehand tells
  // the two apart.
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  const int error = errno;
  ::closedir(listing);
  errno = error;
  return error == 0 ? 0 : -1;
}

}  // namespace file_system::os
