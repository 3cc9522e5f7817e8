// The file system seam as the operating system's own calls.
#include "files/file_system.h"
#include "files/system_calls.h"

namespace file_system {

// Passes each operation of the seam to the os function of the same name, arguments unchanged, and
// gives its result straight back. Nothing is kept between calls, retried or translated, so the
// caller sees the result and errno as the os call left them. recording_file_system.cpp defines the
// same functions, so a program links one of the two; with both, each would be defined twice.
int Open(const char* path, int flags, mode_t mode) { return os::Open(path, flags, mode); }
int OpenAt(int folder, const char* name, int flags) { return os::OpenAt(folder, name, flags); }
// pattern goes on as the caller's own buffer, since the name made is written over its XXXXXX; it
// must be a writable array, not a string literal.
int MakeTemporary(int folder, char* pattern, int flags) {
  return os::MakeTemporary(folder, pattern, flags);
}
int Duplicate(int fd, int to) { return os::Duplicate(fd, to); }
ssize_t Read(int fd, void* buffer, std::size_t count) { return os::Read(fd, buffer, count); }
ssize_t Write(int fd, const void* buffer, std::size_t count) {
  return os::Write(fd, buffer, count);
}
off_t Seek(int fd, off_t offset, int whence) { return os::Seek(fd, offset, whence); }
int Truncate(int fd, off_t length) { return os::Truncate(fd, length); }
int Reserve(int fd, off_t offset, off_t length) { return os::Reserve(fd, offset, length); }
int Close(int fd) { return os::Close(fd); }
int Stat(const char* path, struct stat* info) { return os::Stat(path, info); }
int FStat(int fd, struct stat* info) { return os::FStat(fd, info); }
int LinkStat(const char* path, struct stat* info) { return os::LinkStat(path, info); }
int LinkStatAt(int folder, const char* name, struct stat* info) {
  return os::LinkStatAt(folder, name, info);
}
int SetBlocking(int fd) { return os::SetBlocking(fd); }
int ChangeMode(int fd, mode_t mode) { return os::ChangeMode(fd, mode); }
int Rename(int folder, const char* from, const char* to) { return os::Rename(folder, from, to); }
int Unlink(int folder, const char* name) { return os::Unlink(folder, name); }
ssize_t ReadLink(const char* path, char* buffer, std::size_t size) {
  return os::ReadLink(path, buffer, size);
}
ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) {
  return os::ReadLinkAt(folder, name, buffer, size);
}
int Access(const char* path, int mode) { return os::Access(path, mode); }
long NameLimit(const char* folder) { return os::NameLimit(folder); }
// After a failure names may hold part of the listing, unlike an armed failure of the recording
// file system, which clears it.
int ListFolder(const char* folder, std::vector<std::string>& names) {
  return os::ListFolder(folder, names);
}

}  // namespace file_system
