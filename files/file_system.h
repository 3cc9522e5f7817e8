// The file system seam: every file operation of the program, as plain functions that set errno
// as the system calls do.
//
// A few calls on descriptors stay outside it on purpose, each for a reason:
// - the ending signals' handler (stop/stop_signals.cpp) removes the temporary file armed for a
//   stop with unlinkat(2) and writes the terminal's reset bytes with write(2): only
//   async-signal-safe calls may run there, and the recording file system is not one;
// - the wake-up pipe of the ending signals (pipe2, fcntl, read, close), the program's own
//   channel from the handler to its waits, and the poll(2) of the waits (stop/write_wait.cpp):
//   no file is named or changed through them;
// - the terminal backend's own descriptors (console/terminal.cpp): key reads, the paint
//   writes, the window size, reopening the terminal for output, raw mode; the screens' tests
//   run on the scripted backend, so no fault of the seam could reach them anyway;
// - umask(2) (cli/atomic_output.cpp), which reads the process's mask and names no file;
// - the size of a pipe written to and whether it holds anything (fcntl F_GETPIPE_SZ, ioctl
//   FIONREAD in text/text_file.cpp), which only choose how much of the output one write
//   gives it, the smaller amount when they fail;
// - the kind of file system a new output file is on (fstatfs in text/text_file.cpp), which
//   only chooses whether its blocks are taken ahead of the writes, not when it fails.
//
// Which implementation a program gets is chosen when it is linked: real_file_system passes
// each call to the operating system, recording_file_system records every call and can make
// any one of them fail (recording_file_system.h). Libraries link the declarations alone
// (file_system); the program and each test name one of the two.
#ifndef ZEM56_FILES_FILE_SYSTEM_H_
#define ZEM56_FILES_FILE_SYSTEM_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace file_system {

// open(2): opens or creates a file; the descriptor, or -1.
int Open(const char* path, int flags, mode_t mode);
// openat(2) of name in the folder open as folder (AT_FDCWD: the current one), creating nothing;
// the descriptor, or -1.
int OpenAt(int folder, const char* name, int flags);
// mkostemp(3) in a folder: makes a new file in the folder open as folder (a descriptor) from
// pattern, a name whose last six characters XXXXXX are replaced by the name made, and opens it
// for reading and writing; the descriptor, or -1.
int MakeTemporary(int folder, char* pattern, int flags);
// A copy of fd on the lowest free descriptor (to < 0, close-on-exec) or on to (dup2); the
// new descriptor, or -1.
int Duplicate(int fd, int to = -1);
ssize_t Read(int fd, void* buffer, std::size_t count);
ssize_t Write(int fd, const void* buffer, std::size_t count);
// lseek(2).
off_t Seek(int fd, off_t offset, int whence);
// ftruncate(2).
int Truncate(int fd, off_t length);
// fallocate(2) that keeps the file's size (FALLOC_FL_KEEP_SIZE): takes the blocks of length
// bytes from offset ahead of the writes that fill them.
int Reserve(int fd, off_t offset, off_t length);
int Close(int fd);
int Stat(const char* path, struct stat* info);
int FStat(int fd, struct stat* info);
// lstat(2): the file path names itself, a symbolic link not followed.
int LinkStat(const char* path, struct stat* info);
// fstatat(2) of name in the folder open as folder, a symbolic link not followed.
int LinkStatAt(int folder, const char* name, struct stat* info);
// Whether two files' states are of one file: the same device and inode.
inline bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
// Makes reads and writes of fd wait again (clears O_NONBLOCK).
int SetBlocking(int fd);
// fchmod(2).
int ChangeMode(int fd, mode_t mode);
// renameat(2) within one folder, open as folder.
int Rename(int folder, const char* from, const char* to);
// unlinkat(2) of a file in the folder open as folder.
int Unlink(int folder, const char* name);
// readlink(2).
ssize_t ReadLink(const char* path, char* buffer, std::size_t size);
// readlinkat(2) of name in the folder open as folder.
ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size);
// access(2).
int Access(const char* path, int mode);
// The longest name a file in folder may have (pathconf(3) _PC_NAME_MAX); -1 when unknown.
long NameLimit(const char* folder);
// The names in folder, but . and .., in the folder's own order; 0, or -1 when the folder
// cannot be read (names then holds those read before the failure).
int ListFolder(const char* folder, std::vector<std::string>& names);

}  // namespace file_system

#endif  // ZEM56_FILES_FILE_SYSTEM_H_
