// The recording file system: each call is counted and recorded, then failed or made.
#include "files/recording_file_system.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <utility>

#include "files/system_calls.h"

namespace file_system::recording {
namespace {

// The calls come from deep inside the program, so the record can only live here.
struct Armed {
  // Compared with counts that are raised before the comparison, so the first call is 1 and an n of
  // 0 or less matches none.
  long n;
  // Chooses the count n is held against: that of kind alone when true, that of all calls when
  // false.
  bool ofOneKind;
  Operation kind;
  // 0 stands for the kind's default, looked up only when the call fails: a failure armed over all
  // kinds does not know its kind before then.
  int error;
};

// A hook stays in the list after it has run, but runs once: the count of its kind only grows until
// Reset.
struct Hook {
  Operation kind;
  long n;
  std::function<void()> run;
};

// All that Reset forgets is held in this one object, so a field added here is forgotten with the
// rest.
struct State {
  bool armedFromEnvironment = false;
  long count = 0;
  // A kind not yet called has no entry; operator[] makes one at 0, so its first call counts as 1.
  std::map<Operation, long> countOf;
  std::vector<Armed> armed;
  std::vector<Hook> hooks;
  std::vector<Call> record;
};

State& TheState() {
  static State state;
  return state;
}

// A job may read on one thread while it writes on another: the record is kept under this lock,
// and each thread notes which call it made last.
std::recursive_mutex& TheLock() {
  // Recursive because Enter still holds it while a hook runs, and a hook that itself calls the
  // seam takes it again on the same thread.
  static std::recursive_mutex lock;
  return lock;
}
// Enter lets go of the lock before the system call is made, so the record's last entry may by then
// be another thread's. If this thread's open is entry 4 and another's read becomes entry 5, Gave
// still fills entry 4. An index, not a pointer, since the vector may move its entries as it grows.
thread_local std::size_t lastCall = 0;

// ZEM56_FAIL_AT, for a program built with the recording file system.
void ArmFromEnvironment(State& state) {
  // Set even when the variable is missing, so that the environment is looked at once and not at
  // every call.
  state.armedFromEnvironment = true;
  const char* text = std::getenv("ZEM56_FAIL_AT");
  if (text == nullptr) return;
  const std::string armed = text;
  const std::size_t colon = armed.rfind(':');
  // For "write:3" the colon is at 5 and the number is read from 6, giving 3; "7" has no colon and
  // is read from 0. Text without digits gives 0, which no call matches.
  const long n = std::atol(armed.c_str() + (colon == std::string::npos ? 0 : colon + 1));
  if (colon == std::string::npos) {
    FailAt(n);
    return;
  }
  for (const Operation operation : kEveryOperation) {
    // Compares all the text before the colon with the whole name, so "read" does not also arm
    // "readlink". A name that matches no kind arms nothing.
    if (armed.compare(0, colon, NameOf(operation)) == 0) FailAt(operation, n);
  }
}

// Counts and records the call; true when it is the one to fail, errno then set as it fails.
bool Enter(Operation operation, int fd, const char* path, int flags = 0, const char* to = "") {
  const std::lock_guard<std::recursive_mutex> lock(TheLock());
  State& state = TheState();
  // Comes before the counting and the search, so that ZEM56_FAIL_AT=1 can still fail this very
  // call.
  if (!state.armedFromEnvironment) ArmFromEnvironment(state);
  // The index the entry will get from whichever push_back below is reached.
  lastCall = state.record.size();
  ++state.count;
  // Both counts go up before any failure is looked for. After an open and a write, a second write
  // is call 3 of all and number 2 of its kind, and either number can fail it.
  const long ofKind = ++state.countOf[operation];
  for (const Armed& armed : state.armed) {
    const bool fail =
        armed.ofOneKind ? armed.kind == operation && armed.n == ofKind : armed.n == state.count;
    if (!fail) continue;
    // The first match in the order of arming decides the error. The return also means that no hook
    // runs before a call that is made to fail.
    state.record.push_back(Call{operation, fd, path, to, flags, true});
    // Set after push_back, whose allocation might itself change errno.
    errno = armed.error != 0 ? armed.error : DefaultError(operation);
    return true;
  }
  state.record.push_back(Call{operation, fd, path, to, flags, false});
  for (const Hook& hook : state.hooks) {
    // Runs on the calling thread before Enter returns, so the system call that follows meets the
    // files as the hook left them.
    if (hook.kind == operation && hook.n == ofKind) hook.run();
  }
  return false;
}

// The descriptor a call that makes one gave back, into its record.
int Gave(int fd) {
  // Taken anew, as Enter has released it. A -1 from the system itself is stored too, while failed
  // stays false: that flag marks armed failures only.
  const std::lock_guard<std::recursive_mutex> lock(TheLock());
  TheState().record[lastCall].fd = fd;
  return fd;
}

// The name a call that makes a file made, into its record.
void NameMade(const char* name) {
  const std::lock_guard<std::recursive_mutex> lock(TheLock());
  TheState().record[lastCall].path = name;
}

}  // namespace

// These names are also what ZEM56_FAIL_AT is matched against, so they must stay distinct, and
// changing one changes what the variable accepts.
const char* NameOf(Operation operation) {
  switch (operation) {
    case Operation::kOpen:
      return "open";
    case Operation::kOpenAt:
      return "open at";
    case Operation::kMakeTemporary:
      return "make temporary";
    case Operation::kDuplicate:
      return "duplicate";
    case Operation::kRead:
      return "read";
    case Operation::kWrite:
      return "write";
    case Operation::kSeek:
      return "seek";
    case Operation::kTruncate:
      return "truncate";
    case Operation::kReserve:
      return "reserve";
    case Operation::kClose:
      return "close";
    case Operation::kStat:
      return "stat";
    case Operation::kFStat:
      return "fstat";
    case Operation::kLinkStat:
      return "lstat";
    case Operation::kLinkStatAt:
      return "lstat at";
    case Operation::kSetBlocking:
      return "set blocking";
    case Operation::kChangeMode:
      return "change mode";
    case Operation::kRename:
      return "rename";
    case Operation::kUnlink:
      return "unlink";
    case Operation::kReadLink:
      return "readlink";
    case Operation::kReadLinkAt:
      return "readlink at";
    case Operation::kAccess:
      return "access";
    case Operation::kNameLimit:
      return "name limit";
    case Operation::kListFolder:
      return "list folder";
  }
  return "";
}

int DefaultError(Operation operation) {
  switch (operation) {
    case Operation::kWrite:
      return ENOSPC;
    case Operation::kOpen:
    case Operation::kOpenAt:
    case Operation::kMakeTemporary:
    case Operation::kChangeMode:
    case Operation::kRename:
    case Operation::kUnlink:
    case Operation::kAccess:
      return EACCES;
    // A kind added to Operation gets EIO unless it is listed above.
    default:
      return EIO;
  }
}

void Reset() {
  TheState() = State{};
  TheState().armedFromEnvironment = true;  // a test arms its own failures
}

void FailAt(long n, int error) {
  TheState().armed.push_back(Armed{n, false, Operation::kOpen, error});
}

void FailAt(Operation kind, long n, int error) {
  TheState().armed.push_back(Armed{n, true, kind, error});
}

void BeforeCall(Operation kind, long n, std::function<void()> hook) {
  TheState().hooks.push_back(Hook{kind, n, std::move(hook)});
}

long Count() { return TheState().count; }

// The live record, not a copy: it grows with later calls and is emptied by Reset. Keep indexes
// rather than references to entries, which growth may move.
const std::vector<Call>& Record() { return TheState().record; }

std::string PathOf(const std::vector<Call>& record, std::size_t index) {
  if (!record[index].path.empty()) return record[index].path;
  const int fd = record[index].fd;
  // Tests i before lowering it, so the body sees index - 1 down to 0, and an index of 0 searches
  // nothing without wrapping round.
  for (std::size_t i = index; i-- > 0;) {
    const Call& call = record[i];
    if (call.fd != fd) continue;
    const bool gave = call.operation == Operation::kOpen || call.operation == Operation::kOpenAt ||
                      call.operation == Operation::kMakeTemporary ||
                      call.operation == Operation::kDuplicate;
    // The nearest earlier giver wins, because descriptor numbers are reused. A copy was recorded
    // with an empty path, so it ends the search with no name instead of reaching an older file of
    // the same number.
    if (gave) return call.path;
    // Whatever had this number before the close was another use of it, so looking further back
    // could name the wrong file.
    if (call.operation == Operation::kClose) break;
  }
  return "";
}

bool AfterAFailedWrite(const std::vector<Call>& record, std::size_t index) {
  const Operation kind = record[index].operation;
  if (kind != Operation::kFStat && kind != Operation::kSeek && kind != Operation::kTruncate) {
    return false;
  }
  for (std::size_t i = 0; i < index; ++i) {
    // Any earlier armed write failure counts, whichever descriptor it was on.
    if (record[i].operation == Operation::kWrite && record[i].failed) return true;
  }
  return false;
}

}  // namespace file_system::recording

namespace file_system {

using recording::Enter;
using recording::Gave;
using recording::NameMade;
using recording::Operation;
using recording::TheState;

int Open(const char* path, int flags, mode_t mode) {
  // The -1 is a placeholder that Gave replaces; it stays when the call is made to fail, as the
  // system is then not asked.
  if (Enter(Operation::kOpen, -1, path, flags)) return -1;
  return Gave(os::Open(path, flags, mode));
}

int OpenAt(int folder, const char* name, int flags) {
  if (Enter(Operation::kOpenAt, -1, name, flags)) return -1;
  return Gave(os::OpenAt(folder, name, flags));
}

int MakeTemporary(int folder, char* pattern, int flags) {
  if (Enter(Operation::kMakeTemporary, -1, pattern, flags)) return -1;
  const int fd = os::MakeTemporary(folder, pattern, flags);
  // Enter recorded the pattern with its XXXXXX; the real name exists only now that the call has
  // written it into the buffer.
  NameMade(pattern);
  return Gave(fd);
}

int Duplicate(int fd, int to) {
  if (Enter(Operation::kDuplicate, -1, "")) return -1;
  return Gave(os::Duplicate(fd, to));
}

ssize_t Read(int fd, void* buffer, std::size_t count) {
  if (Enter(Operation::kRead, fd, "")) return -1;
  return os::Read(fd, buffer, count);
}

ssize_t Write(int fd, const void* buffer, std::size_t count) {
  if (Enter(Operation::kWrite, fd, "")) return -1;
  return os::Write(fd, buffer, count);
}

off_t Seek(int fd, off_t offset, int whence) {
  if (Enter(Operation::kSeek, fd, "")) return -1;
  return os::Seek(fd, offset, whence);
}

int Truncate(int fd, off_t length) {
  if (Enter(Operation::kTruncate, fd, "")) return -1;
  return os::Truncate(fd, length);
}

int Reserve(int fd, off_t offset, off_t length) {
  if (Enter(Operation::kReserve, fd, "")) return -1;
  return os::Reserve(fd, offset, length);
}

int Close(int fd) {
  if (Enter(Operation::kClose, fd, "")) {
    // The real close may change errno, and the caller must see the armed error.
    const int error = errno;
    os::Close(fd);
    errno = error;
    return -1;
  }
  return os::Close(fd);
}

int Stat(const char* path, struct stat* info) {
  if (Enter(Operation::kStat, -1, path)) return -1;
  return os::Stat(path, info);
}

int FStat(int fd, struct stat* info) {
  if (Enter(Operation::kFStat, fd, "")) return -1;
  return os::FStat(fd, info);
}

int LinkStat(const char* path, struct stat* info) {
  if (Enter(Operation::kLinkStat, -1, path)) return -1;
  return os::LinkStat(path, info);
}

int LinkStatAt(int folder, const char* name, struct stat* info) {
  if (Enter(Operation::kLinkStatAt, folder, name)) return -1;
  return os::LinkStatAt(folder, name, info);
}

int SetBlocking(int fd) {
  if (Enter(Operation::kSetBlocking, fd, "")) return -1;
  return os::SetBlocking(fd);
}

int ChangeMode(int fd, mode_t mode) {
  if (Enter(Operation::kChangeMode, fd, "")) return -1;
  return os::ChangeMode(fd, mode);
}

int Rename(int folder, const char* from, const char* to) {
  // The 0 fills the place of flags, only to reach the parameter for the new name.
  if (Enter(Operation::kRename, -1, from, 0, to)) return -1;
  return os::Rename(folder, from, to);
}

int Unlink(int folder, const char* name) {
  if (Enter(Operation::kUnlink, -1, name)) return -1;
  return os::Unlink(folder, name);
}

ssize_t ReadLink(const char* path, char* buffer, std::size_t size) {
  if (Enter(Operation::kReadLink, -1, path)) return -1;
  return os::ReadLink(path, buffer, size);
}

ssize_t ReadLinkAt(int folder, const char* name, char* buffer, std::size_t size) {
  if (Enter(Operation::kReadLinkAt, folder, name)) return -1;
  return os::ReadLinkAt(folder, name, buffer, size);
}

int Access(const char* path, int mode) {
  if (Enter(Operation::kAccess, -1, path)) return -1;
  return os::Access(path, mode);
}

long NameLimit(const char* folder) {
  if (Enter(Operation::kNameLimit, -1, folder)) return -1;
  return os::NameLimit(folder);
}

int ListFolder(const char* folder, std::vector<std::string>& names) {
  if (Enter(Operation::kListFolder, -1, folder)) {
    // Without this, names left from an earlier use would look like a listing.
    names.clear();
    return -1;
  }
  return os::ListFolder(folder, names);
}

}  // namespace file_system
