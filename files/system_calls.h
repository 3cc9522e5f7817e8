// The operating system's own calls for each operation of the file system seam, under the
// same names; the real file system is these, the recording one records and then makes them.
#ifndef ZEM56_FILES_SYSTEM_CALLS_H_
#define ZEM56_FILES_SYSTEM_CALLS_H_

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

namespace file_system::os {

int Open(const char* path, int flags, mode_t mode);
int MakeTemporary(char* pattern, int flags);
int Duplicate(int fd, int to);
ssize_t Read(int fd, void* buffer, std::size_t count);
ssize_t Write(int fd, const void* buffer, std::size_t count);
off_t Seek(int fd, off_t offset, int whence);
int Truncate(int fd, off_t length);
int Close(int fd);
int Stat(const char* path, struct stat* info);
int FStat(int fd, struct stat* info);
int SetBlocking(int fd);
int ChangeMode(int fd, mode_t mode);
int Rename(const char* from, const char* to);
int Unlink(const char* path);
ssize_t ReadLink(const char* path, char* buffer, std::size_t size);
int Access(const char* path, int mode);
long NameLimit(const char* folder);
int ListFolder(const char* folder, std::vector<std::string>& names);

}  // namespace file_system::os

#endif  // ZEM56_FILES_SYSTEM_CALLS_H_
