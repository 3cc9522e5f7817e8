// Output files that appear whole or not at all.
#include "cli/atomic_output.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"

namespace {

bool StatOf(const std::string& path, struct stat& info) {
  return path == "-" ? file_system::FStat(STDIN_FILENO, &info) == 0
                     : file_system::Stat(path.c_str(), &info) == 0;
}

// The folder that holds the file path names: "." for a bare name, "/" for one in the root.
std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows the symbolic links path names into the file it stands for, also when the last link
// names a file that is not there yet. A link
// that another user planted in a folder everyone may write to and only owners may delete
// from (such as /tmp) is not followed, unless it is the folder owner's: the kernel refuses to
// follow such a link when it opens a file (fs.protected_symlinks), and the job, which
// follows links by hand, keeps the rule itself. name is the output as the user named it.
JobEnd FollowLinks(std::string& path, const std::string& name) {
  // As many links as the system itself follows in one path.
  for (int links = 0; links < 40; ++links) {
    std::vector<char> buffer(PATH_MAX);
    const ssize_t length = file_system::ReadLink(path.c_str(), buffer.data(), buffer.size());
    // Not a link, or nothing there yet: path is the file. A link that could not be read would
    // otherwise be replaced by the output instead of being written through.
    if (length < 0 && errno != EINVAL && errno != ENOENT) return IoFailure(path, errno);
    if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) break;
    std::string next(buffer.data(), static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    const std::string folder = FolderOf(path);
    struct stat link {};
    struct stat holder {};
    if (file_system::LinkStat(path.c_str(), &link) != 0) return IoFailure(path, errno);
    if (file_system::Stat(folder.c_str(), &holder) != 0) return IoFailure(folder, errno);
    const bool shared = (holder.st_mode & S_ISVTX) && (holder.st_mode & S_IWOTH);
    if (shared && link.st_uid != ::geteuid() && link.st_uid != holder.st_uid) {
      return IoFailure(name, EACCES);
    }
    // A relative link is taken from the folder that holds the link.
    if (next.front() != '/' && slash != std::string::npos) next = path.substr(0, slash + 1) + next;
    path = next;
  }
  return {};
}

// The pattern of the temporary file's name beside target: target's own name with
// ".zem56-XXXXXX" after it, the name cut short (at a character's start) where it would not
// fit the folder's limit on a name otherwise.
std::string TemporaryPattern(const std::string& target) {
  static constexpr std::string_view kSuffix = ".zem56-XXXXXX";
  const std::size_t slash = target.rfind('/');
  const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
  long limit = file_system::NameLimit(FolderOf(target).c_str());
  if (limit <= static_cast<long>(kSuffix.size())) limit = NAME_MAX;
  const std::size_t room = static_cast<std::size_t>(limit) - kSuffix.size();
  std::size_t end = target.size();
  if (end - nameAt > room) {
    end = nameAt + room;
    // A byte 10xxxxxx continues a character of the locale's multibyte encoding.
    while (end > nameAt && (static_cast<unsigned char>(target[end]) & 0xC0) == 0x80) --end;
  }
  return target.substr(0, end) + std::string(kSuffix);
}

// Read and write for everyone, less what the umask takes away.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

JobEnd CheckOutputTarget(const std::string& target, const std::vector<JobInput>& inputs) {
  if (target.empty()) return BadInput("-o is empty; name a file, or - for standard output");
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

AtomicOutput::~AtomicOutput() { RemoveTemporary(); }

void AtomicOutput::RemoveTemporary() {
  if (temporary_.empty()) return;
  file_system::Unlink(temporary_.c_str());
  stop_signals::KeepOnSignal();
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
  mode_t mode = NewFileMode();
  if (file_system::Stat(target.c_str(), &existing) == 0) {
    if (!S_ISREG(existing.st_mode)) {
      file_.AssignSystemPath(target);
      file_.Create();
      return {};
    }
    // A file the user may not write is not replaced either, as it could not be emptied.
    if (file_system::Access(target.c_str(), W_OK) != 0) return IoFailure(name_, errno);
    mode = existing.st_mode & 07777;
  } else if (errno != ENOENT) {
    return IoFailure(name_, errno);  // a loop of links, a file where a folder should be
  }
  // Through a symbolic link the file it names is written, and the link stays, as when the
  // screens write through it.
  if (JobEnd followed = FollowLinks(target_, name_); !followed.done()) return followed;
  {
    const stop_signals::SignalsHeldBack heldBack;
    std::string pattern = TemporaryPattern(target_);
    // The temporary file is written through the descriptor that made it and never opened
    // again by name: a link planted at its name in between would be written through.
    const int fd = file_system::MakeTemporary(pattern.data(), O_CLOEXEC);
    if (fd < 0) return IoFailure(name_, errno);
    temporary_ = pattern;
    const bool kept = stop_signals::RemoveOnSignal(temporary_);
    const bool modeSet = file_system::ChangeMode(fd, mode) == 0;
    const int error = errno;
    if (!kept || !modeSet) {
      file_system::Close(fd);
      return IoFailure(name_, kept ? error : ENAMETOOLONG);
    }
    file_.AdoptForWriting(fd, temporary_);
  }
  return {};
}

JobEnd AtomicOutput::Commit() {
  file_.Close();
  if (temporary_.empty()) return {};
  if (file_system::Rename(temporary_.c_str(), target_.c_str()) != 0) return IoFailure(name_, errno);
  // Renamed: there is nothing left for a signal or the destructor to remove.
  stop_signals::KeepOnSignal();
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
