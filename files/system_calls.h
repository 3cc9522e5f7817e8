// The operating system's own calls for each operation of the file system seam, under the
// same names: the real file system is these, the recording one records each call and then
// makes it. Included by the two implementations alone.
#ifndef ZEM56_FILES_SYSTEM_CALLS_H_
#define ZEM56_FILES_SYSTEM_CALLS_H_

#include <dirent.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace file_system::os {

// Inline wrappers that pass file operations to the system and return its result, with -1 and errno
// reporting a failure. Those taking a folder descriptor resolve relative names against that open
// folder, so they still reach it after its path is renamed. A descriptor handed out by Open,
// OpenAt, MakeTemporary or Duplicate stays open until the caller passes it to Close.
inline int Open(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

inline int OpenAt(int folder, const char* name, int flags) {
  return ::openat(folder, name, flags, 0);
}

// The C library has no mkostemp for a folder's descriptor: the six characters are drawn
// afresh until a name is new there, as mkostemp draws them.
inline int MakeTemporary(int folder, char* pattern, int flags) {
  static constexpr char kLetters[] =
      "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  const std::size_t length = std::strlen(pattern);
  // The pattern must end in six X's, which are overwritten in place: for "fileXXXXXX", length 10,
  // the letters start at index 4.
  if (length < 6 || std::strcmp(pattern + length - 6, "XXXXXX") != 0) {
    errno = EINVAL;
    return -1;
  }
  char* const letters = pattern + length - 6;
  for (int attempt = 0; attempt < 1000; ++attempt) {
    unsigned char random[6];
    if (::getentropy(random, sizeof random) != 0) return -1;
    // Subtracting 1 leaves out the terminating null, so the remainder picks one of 62 characters:
    // a byte of 200 gives index 14, 'o'.
    for (int i = 0; i < 6; ++i) letters[i] = kLetters[random[i] % (sizeof kLetters - 1)];
    // O_EXCL makes the test for an existing name and the creation one step, so two processes
    // cannot both get the same file.
    const int fd = ::openat(folder, pattern, O_RDWR | O_CREAT | O_EXCL | flags, 0600);
    // Only a name already taken is worth another draw; any other error goes straight back to the
    // caller.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

inline int Duplicate(int fd, int to) {
  return to < 0 ? ::fcntl(fd, F_DUPFD_CLOEXEC, 0) : ::dup2(fd, to);
}

inline ssize_t Read(int fd, void* buffer, std::size_t count) { return ::read(fd, buffer, count); }

inline ssize_t Write(int fd, const void* buffer, std::size_t count) {
  return ::write(fd, buffer, count);
}

inline off_t Seek(int fd, off_t offset, int whence) { return ::lseek(fd, offset, whence); }

inline int Truncate(int fd, off_t length) { return ::ftruncate(fd, length); }

inline int Reserve(int fd, off_t offset, off_t length) {
  // KEEP_SIZE allocates the blocks but leaves the file's reported length alone, even when the
  // range runs past its end.
  return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, length);
}

inline int Close(int fd) { return ::close(fd); }

inline int Stat(const char* path, struct stat* info) { return ::stat(path, info); }

inline int FStat(int fd, struct stat* info) { return ::fstat(fd, info); }

inline int LinkStat(const char* path, struct stat* info) { return ::lstat(path, info); }

inline int LinkStatAt(int folder, const char* name, struct stat* info) {
  return ::fstatat(folder, name, info, AT_SYMLINK_NOFOLLOW);
}

inline int SetBlocking(int fd) {
  const int status = ::fcntl(fd, F_GETFL);
  // F_SETFL replaces the status flags as a whole, hence the read first, which keeps the others,
  // such as O_APPEND.
  return status == -1 ? -1 : ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
}

inline int ChangeMode(int fd, mode_t mode) { return ::fchmod(fd, mode); }

inline int Rename(int folder, const char* from, const char* to) {
  return ::renameat(folder, from, folder, to);
}

inline int Unlink(int folder, const char* name) { return ::unlinkat(folder, name, 0); }

// The result is a byte count: readlink adds no terminating null and cuts a longer target to `size`
// without an error.
inline ssize_t ReadLink(const char* path, char* buffer, std::size_t size) {
  return ::readlink(path, buffer, size);
}

inline ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) {
  return ::readlinkat(folder, name, buffer, size);
}

inline int Access(const char* path, int mode) { return ::access(path, mode); }

// A return of -1 with errno unchanged means no limit, so errno must be cleared before the call to
// tell that from a failure.
inline long NameLimit(const char* folder) { return ::pathconf(folder, _PC_NAME_MAX); }

inline int ListFolder(const char* folder, std::vector<std::string>& names) {
  names.clear();
  DIR* const listing = ::opendir(folder);
  if (listing == nullptr) return -1;
  errno = 0;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // Saved because closedir may change errno; after a failed read, `names` still holds the entries
  // found so far.
  const int error = errno;
  ::closedir(listing);
  errno = error;
  return error == 0 ? 0 : -1;
}

}  // namespace file_system::os

#endif  // ZEM56_FILES_SYSTEM_CALLS_H_
