// Output files that appear whole or not at all.
#include "cli/atomic_output.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <deque>
#include <string_view>

#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"

namespace {

bool StatOf(const std::string& path, struct stat& info) {
  return path == "-" ? file_system::FStat(STDIN_FILENO, &info) == 0
                     : file_system::Stat(path.c_str(), &info) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

namespace {

// Whether a symbolic link of owner in the folder holder (its state) is one that the kernel's
// rule for shared folders refuses to follow: another user's, not the folder owner's, in a
// folder everyone may write to and only owners may delete from.
bool PlantedIn(const struct stat& holder, uid_t owner) {
  const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
  return shared && owner != ::geteuid() && owner != holder.st_uid;
}

// Refuses (as "Permission denied") a file that another user put in a folder everyone may write
// to and only owners may delete from (such as /tmp), unless it is the folder owner's: a
// symbolic link there, which the kernel refuses to follow when it opens a file
// (fs.protected_symlinks), and a named pipe or a device, which could hand the output to
// whoever reads it (fs.protected_fifos). file is the state of path itself, a link not followed.
JobEnd RefuseIfPlanted(const std::string& path, const struct stat& file, const std::string& name) {
  const std::string folder = FolderOf(path);
  struct stat holder {};
  if (file_system::Stat(folder.c_str(), &holder) != 0) return IoFailure(folder, errno);
  if (PlantedIn(holder, file.st_uid)) return IoFailure(name, EACCES);
  return {};
}

// As many links as the system itself follows in one path.
constexpr int kMostLinks = 40;

// Refuses a link among the folders that path goes through that RefuseIfPlanted refuses, as
// the kernel's rule covers every link a path's walk follows, not only its last one: each such
// link is followed in turn, so that the links its target goes through are looked at too.
JobEnd RefusePlantedFolders(std::string path, const std::string& name) {
  int links = 0;
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    const std::string folder = path.substr(0, slash);
    struct stat link {};
    if (file_system::LinkStat(folder.c_str(), &link) != 0) {
      // Nothing there: the opening that follows fails of its own.
      if (errno == ENOENT || errno == ENOTDIR) return {};
      return IoFailure(folder, errno);
    }
    if (!S_ISLNK(link.st_mode)) continue;
    if (JobEnd refused = RefuseIfPlanted(folder, link, name); !refused.done()) return refused;
    if (++links > kMostLinks) return {};  // a loop, which the opening finds
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = file_system::ReadLink(folder.c_str(), buffer.data(), buffer.size());
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    // A relative link is taken from the folder that holds the link.
    const std::size_t holder = folder.rfind('/');
    if (next.front() != '/' && holder != std::string::npos) {
      next = folder.substr(0, holder + 1) + next;
    }
    // The walk starts again on the path the link makes, which its target's folders lead.
    path = next + path.substr(slash);
    slash = 0;
  }
  return {};
}

// The names path goes through, in order, empty ones and "." left out.
void PushNames(const std::string& path, std::deque<std::string>& names) {
  std::deque<std::string> own;
  for (std::size_t start = 0; start <= path.size();) {
    std::size_t slash = path.find('/', start);
    if (slash == std::string::npos) slash = path.size();
    std::string part = path.substr(start, slash - start);
    if (!part.empty() && part != ".") own.push_back(std::move(part));
    start = slash + 1;
  }
  names.insert(names.begin(), own.begin(), own.end());
}

// Opens the folder path names, walking it one name at a time from the descriptor of the folder
// before, so that every folder is looked at as it is opened and what is opened is what was
// looked at: a folder swapped for a link between a look by name and an opening by name would
// lead elsewhere. A symbolic link on the way is followed by hand, from "/" for an absolute one
// and from the folder that holds it for a relative one, unless RefuseIfPlanted's rule refuses
// it; ".." is the opened folder's own parent, as the kernel takes it. The descriptor (O_PATH)
// goes into folder; name is the output as the user named it, for messages.
JobEnd OpenFolderWalking(const std::string& path, const std::string& name, int& folder) {
  constexpr int kFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;
  folder = file_system::OpenAt(AT_FDCWD, path.front() == '/' ? "/" : ".", kFlags);
  if (folder < 0) return IoFailure(name, errno);
  std::deque<std::string> names;
  PushNames(path, names);
  int links = 0;
  int reopenings = 0;
  while (!names.empty()) {
    const std::string next = std::move(names.front());
    names.pop_front();
    const int flags = next == ".." ? kFlags : kFlags | O_NOFOLLOW;
    const int opened = file_system::OpenAt(folder, next.c_str(), flags);
    if (opened >= 0) {
      file_system::Close(folder);
      folder = opened;
      continue;
    }
    int error = errno;
    struct stat link {};
    if (error == ENOTDIR || error == ELOOP) {
      // Not a folder: a link to follow, or a file where a folder should be.
      if (file_system::LinkStatAt(folder, next.c_str(), &link) != 0) error = errno;
    }
    if (S_ISDIR(link.st_mode) && ++reopenings <= kMostLinks) {
      // A folder again by now, put back since the opening: it is opened again, and looked at.
      names.push_front(next);
      continue;
    }
    if (!S_ISLNK(link.st_mode)) return IoFailure(name, error);
    struct stat holder {};
    if (file_system::FStat(folder, &holder) != 0) return IoFailure(name, errno);
    if (PlantedIn(holder, link.st_uid)) return IoFailure(name, EACCES);
    if (++links > kMostLinks) return IoFailure(name, ELOOP);
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length =
        file_system::ReadLinkAt(folder, next.c_str(), buffer.data(), buffer.size());
    if (length < 0) return IoFailure(name, errno);
    if (length == 0) return IoFailure(name, ENOENT);
    if (static_cast<std::size_t>(length) >= buffer.size()) return IoFailure(name, ENAMETOOLONG);
    const std::string text(buffer.data(), static_cast<std::size_t>(length));
    if (text.front() == '/') {
      const int root = file_system::OpenAt(AT_FDCWD, "/", kFlags);
      if (root < 0) return IoFailure(name, errno);
      file_system::Close(folder);
      folder = root;
    }
    PushNames(text, names);
  }
  return {};
}

// The descriptor of the job's own that path names (/dev/fd/N, /proc/self/fd/N, as /dev/stdout
// leads to), or -1. Such a name stands for what the descriptor holds open, not for a file's
// name: the file it leads to may be open to append, or gone.
int OwnDescriptor(const std::string& path) {
  const std::string self = "/proc/" + std::to_string(::getpid()) + "/fd/";
  for (const std::string_view prefix :
       {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
        std::string_view("/proc/thread-self/fd/"), std::string_view(self)}) {
    if (path.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = path.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 ||
        digits.find_first_not_of("0123456789") != std::string::npos) {
      return -1;
    }
    return std::stoi(digits);
  }
  return -1;
}

// Follows the symbolic links path names into the file it stands for, also when the last link
// names a file that is not there yet, refusing a link that RefuseIfPlanted refuses, among the
// folders on the way too: the job follows links by hand, so it keeps the kernel's rule
// itself. name is the output as the user named it.
JobEnd FollowLinks(std::string& path, const std::string& name) {
  for (int links = 0; links < kMostLinks; ++links) {
    if (JobEnd refused = RefusePlantedFolders(path, name); !refused.done()) return refused;
    if (OwnDescriptor(path) >= 0) break;  // written on the descriptor itself
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = file_system::ReadLink(path.c_str(), buffer.data(), buffer.size());
    // Not a link, or nothing there yet: path is the file. A link that could not be read would
    // otherwise be replaced by the output instead of being written through.
    if (length < 0 && errno != EINVAL && errno != ENOENT) return IoFailure(path, errno);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) break;
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    struct stat link {};
    if (file_system::LinkStat(path.c_str(), &link) != 0) return IoFailure(path, errno);
    if (JobEnd refused = RefuseIfPlanted(path, link, name); !refused.done()) return refused;
    // A relative link is taken from the folder that holds the link.
    if (next.front() != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return {};
}

// Where the name of the file path names begins in it.
std::size_t NameAt(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? 0 : slash + 1;
}

// The pattern of the temporary file's name beside target, in target's folder: target's own
// name with ".zem56-XXXXXX" after it, the name cut short (at a character's start) where it
// would not fit the folder's limit on a name otherwise.
std::string TemporaryPattern(const std::string& target) {
  static constexpr std::string_view kSuffix = ".zem56-XXXXXX";
  const std::size_t nameAt = NameAt(target);
  long limit = file_system::NameLimit(FolderOf(target).c_str());
  if (limit <= static_cast<long>(kSuffix.size())) limit = NAME_MAX;
  const std::size_t room = static_cast<std::size_t>(limit) - kSuffix.size();
  std::size_t end = target.size();
  if (end - nameAt > room) {
    end = nameAt + room;
    // A byte 10xxxxxx continues a character of the locale's multibyte encoding.
    while (end > nameAt && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80) --end;
  }
  return target.substr(nameAt, end - nameAt) + std::string(kSuffix);
}

// Read and write for everyone, less what the umask takes away.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

JobEnd CheckOutputTarget(const std::string& target, const std::vector<JobInput>& inputs) {
  if (target.empty()) return UsageError("-o is empty; name a file, or - for standard output");
  struct stat output {};
  if (target == "-") {
    // Standard output sent to a file the job reads ("zem56 convert in.asc >> in.asc") would
    // change it while it is read, and without end when it is the input.
    if (file_system::FStat(STDOUT_FILENO, &output) != 0 || !S_ISREG(output.st_mode)) return {};
  } else {
    if (file_system::Stat(target.c_str(), &output) != 0) return {};  // a new file
    if (S_ISDIR(output.st_mode)) return BadInput("-o " + target + " is a folder; name a file");
  }
  const std::string named = target == "-" ? "standard output" : "-o " + target;
  for (const JobInput& input : inputs) {
    struct stat read {};
    if (StatOf(input.path, read) && file_system::SameFile(output, read)) {
      return BadInput(named + " is " + input.what + "; write to another file");
    }
  }
  return {};
}

AtomicOutput::~AtomicOutput() {
  RemoveTemporary();
  if (folder_ >= 0) file_system::Close(folder_);
}

void AtomicOutput::RemoveTemporary() {
  if (temporary_.empty()) return;
  file_system::Unlink(folder_, temporary_.c_str());
  stop_signals::DisarmRemovalOnSignal();
  temporary_.clear();
}

JobEnd AtomicOutput::Open(const std::string& target) {
  if (target == "-") {
    name_ = "standard output";
    if (file_.TryOpenStandard(TextFile::Mode::kWriting) != io::kOk) {
      return IoFailure(name_, file_.systemError());
    }
    return {};
  }
  name_ = target;
  target_ = target;
  struct stat existing {};
  const bool exists = file_system::Stat(target.c_str(), &existing) == 0;
  // A loop of links, a file where a folder should be.
  if (!exists && errno != ENOENT) return IoFailure(name_, errno);
  // Through a symbolic link the file it names is written, and the link stays, as when the
  // screens write through it; also a new file.
  if (JobEnd followed = FollowLinks(target_, name_); !followed.done()) return followed;
  if (const int descriptor = OwnDescriptor(target_); descriptor >= 0) {
    // Standard output named /dev/stdout, say: written on as it is open, so that a file the
    // shell opened to append keeps what it holds, rather than replaced by a new file of the
    // name the descriptor's file had.
    const int fd = file_system::Duplicate(descriptor);
    if (fd < 0) return IoFailure(name_, errno);
    file_.AdoptForWriting(fd, name_);
    return {};
  }
  mode_t mode = NewFileMode();
  if (exists) {
    if (!S_ISREG(existing.st_mode)) return OpenStraight(existing);
    // A file the user may not write is not replaced either, as it could not be emptied.
    if (file_system::Access(target.c_str(), W_OK) != 0) return IoFailure(name_, errno);
    // Its permissions, but not set-user-ID, set-group-ID and sticky, which the new owner of
    // the file would otherwise hand to whatever it now holds (cp keeps them back too).
    mode = existing.st_mode & 0777;
  }
  // The folder is held open from here on, so that the temporary file is made, renamed and
  // removed in the folder that holds target_ now, wherever it is moved meanwhile; it is opened
  // by the walk that checks its way, not by name after the check.
  if (JobEnd opened = OpenFolderWalking(FolderOf(target_), name_, folder_); !opened.done()) {
    return opened;
  }
  targetName_ = target_.substr(NameAt(target_));
  {
    const stop_signals::SignalsHeldBack heldBack;
    std::string pattern = TemporaryPattern(target_);
    // The temporary file is written through the descriptor that made it and never opened
    // again by name: a link planted at its name in between would be written through.
    const int fd = file_system::MakeTemporary(folder_, pattern.data(), O_CLOEXEC);
    if (fd < 0) return IoFailure(name_, errno);
    temporary_ = pattern;
    const bool kept = stop_signals::ArmRemovalOnSignal(folder_, temporary_);
    const bool modeSet = file_system::ChangeMode(fd, mode) == 0;
    const int error = errno;
    if (!kept || !modeSet) {
      file_system::Close(fd);
      return IoFailure(name_, kept ? error : ENAMETOOLONG);
    }
    file_.AdoptForWriting(fd, target_.substr(0, NameAt(target_)) + temporary_);
    file_.ReserveAhead();
  }
  return {};
}

JobEnd AtomicOutput::OpenStraight(const struct stat& checked) {
  struct stat file {};
  if (file_system::LinkStat(target_.c_str(), &file) == 0) {
    if (JobEnd refused = RefuseIfPlanted(target_, file, name_); !refused.done()) return refused;
  }
  // Opened once, and only what was looked at: a name that is no link is not followed should a
  // link take its place meanwhile, and the file opened must be the one found (the same
  // device and inode), not one put in its place. Nothing is created or emptied on the way.
  const bool throughLink = target_ != name_;
  const int flags = O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC | (throughLink ? 0 : O_NOFOLLOW);
  const int fd = file_system::Open(name_.c_str(), flags, 0);
  if (fd < 0) return IoFailure(name_, !throughLink && errno == ELOOP ? EACCES : errno);
  struct stat opened {};
  const bool looked = file_system::FStat(fd, &opened) == 0;
  const int error = looked ? EACCES : errno;
  if (!looked || !file_system::SameFile(opened, checked) || S_ISREG(opened.st_mode)) {
    file_system::Close(fd);
    return IoFailure(name_, error);
  }
  file_.AdoptForWriting(fd, name_);
  return {};
}

JobEnd AtomicOutput::Commit() {
  file_.Close();
  if (temporary_.empty()) return {};
  // Signals held back from the last look at a stop request to the rename: a stop that came
  // while the file was written out or closed ends the job here with the target as it was (the
  // destructor removes the temporary file), and one that comes later finds it replaced.
  const stop_signals::SignalsHeldBack heldBack;
  stop_signals::CheckStop();
  if (file_system::Rename(folder_, temporary_.c_str(), targetName_.c_str()) != 0) {
    return IoFailure(name_, errno);
  }
  // Renamed: there is nothing left for a signal or the destructor to remove.
  stop_signals::DisarmRemovalOnSignal();
  temporary_.clear();
  return {};
}

JobEnd WriteOutput(const std::string& target, TextFile& input,
                   const std::function<void(TextFile& output)>& write,
                   const BrokenLineEnd& broken) {
  return WriteCheckedOutput(
      target, input,
      [&write](TextFile& output) {
        write(output);
        return JobEnd{};
      },
      broken);
}

JobEnd WriteCheckedOutput(const std::string& target, TextFile& input,
                          const std::function<JobEnd(TextFile& output)>& write,
                          const BrokenLineEnd& broken) {
  AtomicOutput output;
  try {
    if (JobEnd end = output.Open(target); !end.done()) return end;
    if (JobEnd end = write(output.file()); !end.done()) return end;
    input.Close();
    return output.Commit();
  } catch (const RunTimeError&) {
    if (input.lineFault().kind != LineFault::Kind::kNone) return broken(input);
    return IoFailureOf({{output.file(), output.name()}, {input, input.path()}});
  }
}
