// The recording file system: the file system seam for tests, on the operating system's calls,
// which records every call and can make any one of them fail, or run a test's hook right
// before it (another process changing the files at that moment).
//
// Every call counts, whatever its outcome: an open of a file that is not there, a read that
// finds the end of the file, the close after a failed write. A failure armed for call number
// n (counting from 1 since the last Reset, over every kind or over one kind) makes that call
// do nothing and give -1 with the chosen errno; a failed close still releases its descriptor,
// as the system does when close reports an error, and a failed listing lists nothing.
//
// A program linked with it (the build option ZEM56_FAULT_INJECTION) arms a failure from the
// environment at its first call: ZEM56_FAIL_AT=N fails call N, ZEM56_FAIL_AT=write:N the
// N-th write (any kind by the name NameOf gives), each with the kind's default error.
#ifndef ZEM56_FILES_RECORDING_FILE_SYSTEM_H_
#define ZEM56_FILES_RECORDING_FILE_SYSTEM_H_

#include <functional>
#include <string>
#include <vector>

#include "files/file_system.h"

namespace file_system::recording {

enum class Operation {
  kOpen,
  kOpenAt,
  kMakeTemporary,
  kDuplicate,
  kRead,
  kWrite,
  kSeek,
  kTruncate,
  kReserve,
  kClose,
  kStat,
  kFStat,
  kLinkStat,
  kLinkStatAt,
  kSetBlocking,
  kChangeMode,
  kRename,
  kUnlink,
  kReadLink,
  kReadLinkAt,
  kAccess,
  kNameLimit,
  kListFolder,
};
inline constexpr Operation kEveryOperation[] = {
    Operation::kOpen,     Operation::kOpenAt,     Operation::kMakeTemporary, Operation::kDuplicate,
    Operation::kRead,     Operation::kWrite,      Operation::kSeek,          Operation::kTruncate,
    Operation::kReserve,  Operation::kClose,      Operation::kStat,          Operation::kFStat,
    Operation::kLinkStat, Operation::kLinkStatAt, Operation::kSetBlocking,   Operation::kChangeMode,
    Operation::kRename,   Operation::kUnlink,     Operation::kReadLink,      Operation::kReadLinkAt,
    Operation::kAccess,   Operation::kNameLimit,  Operation::kListFolder,
};

// "open", "make temporary", "write", ...
const char* NameOf(Operation operation);

// One call. fd is the descriptor worked on (for a look at a name in a folder, the folder's);
// for an open, also in a folder, a temporary file and a copy it is the one given back (-1 when
// the call failed). path is the name the call works on (for a rename the old one, and to the
// new one; for the calls on a name in a folder open as a descriptor the name in that folder),
// empty for the calls on descriptors. flags are an open's or a temporary file's.
struct Call {
  Operation operation;
  int fd;
  std::string path;
  std::string to;
  int flags;
  bool failed;  // this is the call that was made to fail
};

// The errno a failure of each kind gets unless another is asked for: ENOSPC for a write,
// EACCES for the calls that make, open, change or look up a file by name (an open, also in a
// folder, a temporary file, a mode, a rename, an unlink, access), EIO for the others.
int DefaultError(Operation operation);

// Forgets the count, the record, any armed failure and the hooks.
void Reset();
// Makes call number n fail with error, or with its kind's default when error is 0; each
// failure armed adds to those armed before.
void FailAt(long n, int error = 0);
// Makes the n-th call of kind fail so.
void FailAt(Operation kind, long n, int error = 0);
// Runs hook right before the n-th call of kind (counting as FailAt does) is made, so that a
// test can change the files between two calls of the program as another process might. A
// hook is forgotten on Reset.
void BeforeCall(Operation kind, long n, std::function<void()> hook);
// Calls since the last Reset.
long Count();
// The calls since the last Reset, in order.
const std::vector<Call>& Record();

// The path of the file the call at index works on: its own, or for a call on a descriptor
// the path of the open or temporary file that gave the descriptor (empty for one none did,
// such as a copy of standard output).
std::string PathOf(const std::vector<Call>& record, std::size_t index);

// Whether the call at index is one of those that cut a file back after a failed write (an
// fstat, a seek or a truncate after a write in the record failed).
bool AfterAFailedWrite(const std::vector<Call>& record, std::size_t index);

}  // namespace file_system::recording

#endif  // ZEM56_FILES_RECORDING_FILE_SYSTEM_H_
