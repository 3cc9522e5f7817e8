// Text files with the PC text rules on POSIX files.
#include "text/text_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "files/file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "stop/write_wait.h"
#include "text/file_names.h"
#include "text/format.h"
#include "text/own_terminal.h"

namespace {

constexpr char kCtrlZ = 26;

// Operation numbers: the second group of the run-time error's code location.
enum : std::uint16_t {
  kAtOpen = 1,
  kAtCreate,
  kAtClose,
  kAtRead,
  kAtWrite,
  kAtNotOpen,
  kAtBadNumber,
};

bool IsDirectory(const std::string& path) {
  struct stat info {};
  return file_system::Stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Whether the folder part of path exists, so that a missing file (2) can be told from a
// missing path (3).
bool ParentExists(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return true;
  if (slash == 0) return true;
  return IsDirectory(path.substr(0, slash));
}

// How many bytes the pipe fd holds (F_GETPIPE_SZ); 0 when it cannot be told.
std::size_t PipeSize(int fd) {
  const int size = ::fcntl(fd, F_GETPIPE_SZ);
  return size > 0 ? static_cast<std::size_t>(size) : 0;
}

// Whether the pipe fd holds nothing its reader has not read: every page of it is free then,
// so a write of up to its size goes in whole without waiting (when nobody else writes to it).
bool Empty(int fd) {
  int unread = -1;
  return ::ioctl(fd, FIONREAD, &unread) == 0 && unread == 0;
}

}  // namespace

namespace io {

int FromErrno(int error, bool writing) {
  switch (error) {
    case 0:
      return kOk;
    case ENOENT:
      return kFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
      return kPathNotFound;
    case EMFILE:
    case ENFILE:
      return kTooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
    case EEXIST:
      return kAccessDenied;
    case EBADF:
      return kInvalidHandle;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
    case EFBIG:
      return kDiskFull;
    case ENXIO:
    case ENODEV:
      return kDriveNotReady;
    default:
      return writing ? kDiskFull : kDiskRead;
  }
}

}  // namespace io

TextFile::TextFile() = default;

TextFile::~TextFile() { CloseQuietly(); }

void TextFile::Assign(std::string_view path) {
  path_ = std::string(path);
  systemPath_ = file_names::ToSystem(path);
}

void TextFile::AssignSystemPath(std::string_view path) {
  path_ = std::string(path);
  systemPath_ = path_;
}

void TextFile::Fail(int code, std::uint16_t where) {
  throw RunTimeError{code, kSegmentTextFile, where};
}

int TextFile::OpenFd(bool writing) {
  if (IsOpen()) {
    const int code = CloseNoThrow(false);
    if (code != io::kOk) return code;
  }
  if (path_.empty()) return io::kFileNotFound;
  const std::string& path = systemPath_;
  // Opened without waiting, so that a named pipe with nobody at its other end cannot hang the
  // program here. Reads wait again as usual; writes never block, so that a reader that does
  // not read cannot keep a request to stop from being acted on (write_wait.h).
  const int flags = (writing ? (O_WRONLY | O_CREAT | O_TRUNC) : O_RDONLY) | O_CLOEXEC | O_NONBLOCK;
  const int fd = file_system::Open(path.c_str(), flags, 0666);
  if (fd < 0) {
    const int error = errno;
    systemError_ = error;
    if (error == ENOENT && (writing || !ParentExists(path))) return io::kPathNotFound;
    return io::FromErrno(error, writing);
  }
  struct stat info {};
  int kindError = 0;
  if (!writing) {
    if (file_system::FStat(fd, &info) != 0) {
      kindError = errno;
    } else if (S_ISDIR(info.st_mode)) {
      file_system::Close(fd);
      systemError_ = EISDIR;
      return io::kAccessDenied;
    }
    file_system::SetBlocking(fd);
  }
  Adopt(fd, writing);
  if (!writing) {
    // A kind that could not be learned keeps its reason, for a reader that asks for it.
    kind_ = kindError != 0 ? Kind::kUnknown : S_ISREG(info.st_mode) ? Kind::kRegular : Kind::kOther;
    systemError_ = kindError;
  }
  return io::kOk;
}

void TextFile::Adopt(int fd, bool writing) {
  if (!buffer_) buffer_ = std::make_unique<char[]>(kBufferSize);
  fd_ = fd;
  mode_ = writing ? Mode::kWriting : Mode::kReading;
  begin_ = end_ = 0;
  sawCtrlZ_ = atEnd_ = false;
  kind_ = Kind::kUnknown;
  linesTaken_ = 0;
  lineFault_ = {};
  reached_ = wholeLines_ = 0;
  lineEnds_.clear();
  systemError_ = 0;
  onOwnTerminal_ = writing && own_terminal::Is(fd);
  struct stat info {};
  const bool known = writing && file_system::FStat(fd, &info) == 0;
  toPipe_ = known && S_ISFIFO(info.st_mode);
  toRegular_ = known && S_ISREG(info.st_mode);
  pipeSize_ = toPipe_ ? PipeSize(fd) : 0;
  reserving_ = false;
  reserved_ = 0;
}

int TextFile::TryOpenStandard(Mode mode) {
  if (IsOpen()) {
    const int code = CloseNoThrow(false);
    if (code != io::kOk) return code;
  }
  const bool writing = mode == Mode::kWriting;
  path_ = writing ? "standard output" : "standard input";
  const int fd = file_system::Duplicate(writing ? STDOUT_FILENO : STDIN_FILENO);
  if (fd < 0) {
    systemError_ = errno;
    return io::FromErrno(systemError_, writing);
  }
  Adopt(fd, writing);
  return io::kOk;
}

void TextFile::AdoptForWriting(int fd, std::string_view systemPath) {
  CloseQuietly();
  AssignSystemPath(systemPath);
  Adopt(fd, true);
}

int TextFile::TryOpenRead() { return OpenFd(false); }
int TextFile::TryCreate() { return OpenFd(true); }

void TextFile::OpenRead() {
  if (const int code = TryOpenRead()) Fail(code, kAtOpen);
}

void TextFile::Create() {
  if (const int code = TryCreate()) Fail(code, kAtCreate);
}

int TextFile::WriteOut(bool actOnStop, bool keepUnendedLine) {
  const auto began = clock_();
  unsigned noticed = stop_signals::Noticed();
  std::size_t done = 0;
  int code = io::kOk;
  while (done < end_) {
    std::size_t piece = PieceAt(done, keepUnendedLine, PIPE_BUF);
    if (piece == 0) break;
    // A pipe is written once it has room (standard output waits in the write otherwise, where
    // a stop request would not reach it); a file, or a terminal, is written at once, and
    // waited for when it takes nothing.
    WriteWait wait = toPipe_ ? WaitToWrite(fd_, began, noticed, clock_) : WriteWait::kReady;
    if (wait == WriteWait::kReady) {
      // An empty pipe takes as much as it holds without waiting, so whole too.
      if (toPipe_ && pipeSize_ > PIPE_BUF && Empty(fd_)) {
        piece = PieceAt(done, keepUnendedLine, pipeSize_);
      }
      ReserveFor(reached_ + done, piece);
      const ssize_t n = file_system::Write(fd_, buffer_.get() + done, piece);
      if (n > 0) {
        done += static_cast<std::size_t>(n);
        continue;
      }
      if (n < 0 && errno == EINTR) {
        // Cut short before a byte went: a stop request behind it is acted on as below.
        if (stop_signals::Pending() == stop_signals::Kind::kNone) continue;
        wait = WriteWait::kStopPending;
      } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        wait = WaitToWrite(fd_, began, noticed, clock_);
      } else {
        code = WriteFailed(n);
        break;
      }
    }
    if (wait == WriteWait::kReady) continue;
    if (wait == WriteWait::kNoticed) {
      // Resized or resumed meanwhile: the screen follows at once, and the write waits on.
      if (actOnStop) stop_signals::CheckStop();
      continue;
    }
    if (wait == WriteWait::kStopPending && actOnStop) {
      // The reader takes nothing: what it did not take is given up, so that the end does not
      // wait for it once more. Only whole lines of a pipe's have gone.
      DropWritten(done);
      done = 0;
      end_ = 0;
      lineEnds_.clear();
      stop_signals::CheckStop();  // ends the program, unless nobody acts on stop requests
    }
    // A stop, acted on or not: the reader gets no more.
    systemError_ = EINTR;
    code = io::kWriteStopped;
    break;
  }
  // What reached the terminal this way stands on the screen among the painted cells.
  if (done > 0 && onOwnTerminal_) own_terminal::NoteWritten();
  DropWritten(done);
  if (code != io::kOk) CutToLastLine();
  return code;
}

void TextFile::ReserveAhead() {
  // Where it pays: ext4 takes blocks ahead without writing them. tmpfs, for one, fills the
  // pages it takes with zeros, which made a job of 7 MB 1.2 ms slower.
  constexpr decltype(statfs::f_type) kExt4 = 0xEF53;
  struct statfs fileSystem {};
  reserving_ = toRegular_ && fstatfs(fd_, &fileSystem) == 0 && fileSystem.f_type == kExt4;
}

void TextFile::ReserveFor(std::uint64_t from, std::size_t bytes) {
  const std::uint64_t end = from + bytes;
  if (!reserving_ || end <= reserved_ || end < kReserveFrom) return;
  from = std::max(from, reserved_);
  const std::uint64_t upTo = std::max(end, from + kReservedAhead);
  if (file_system::Reserve(fd_, static_cast<off_t>(from), static_cast<off_t>(upTo - from)) != 0) {
    // Not on this file system, or no room for all of it: the writes take the blocks as they
    // go, and it is theirs to report what fails. What the call may have taken before it
    // failed goes back at the close all the same.
    reserving_ = false;
  }
  reserved_ = upTo;
}

int TextFile::WriteFailed(ssize_t n) {
  // A write that took nothing, without an error, found no room.
  systemError_ = n < 0 ? errno : ENOSPC;
  return n < 0 ? io::FromErrno(systemError_, true) : io::kDiskFull;
}

std::size_t TextFile::PieceAt(std::size_t done, bool keepUnendedLine, std::size_t whole) const {
  const std::size_t rest = end_ - done;
  if (!toPipe_) return rest;
  const std::uint64_t from = reached_ + done;
  const auto past = std::upper_bound(lineEnds_.begin(), lineEnds_.end(), from + whole);
  if (past != lineEnds_.begin() && *(past - 1) > from) {
    return static_cast<std::size_t>(*(past - 1) - from);
  }
  if (past != lineEnds_.end()) return whole;  // a line longer than whole, in pieces
  // Only the start of a line is left: it waits for its end, unless nothing else made room.
  if (keepUnendedLine && done > 0) return 0;
  return std::min<std::size_t>(rest, PIPE_BUF);
}

void TextFile::DropWritten(std::size_t written) {
  // What did not reach the file stays, so a later attempt neither loses nor repeats a byte.
  if (written > 0) std::memmove(buffer_.get(), buffer_.get() + written, end_ - written);
  end_ -= written;
  reached_ += written;
  const auto past = std::upper_bound(lineEnds_.begin(), lineEnds_.end(), reached_);
  if (past != lineEnds_.begin()) {
    wholeLines_ = *(past - 1);
    lineEnds_.erase(lineEnds_.begin(), past);
  }
}

void TextFile::CutToLastLine() {
  struct stat info {};
  if (file_system::FStat(fd_, &info) != 0 || !S_ISREG(info.st_mode)) return;
  // The part of a line that reached the file; the file's own offset is where the last byte
  // went, also for standard output opened to append.
  const std::uint64_t partial = reached_ - wholeLines_;
  if (partial > 0) {
    const off_t at = file_system::Seek(fd_, 0, SEEK_CUR);
    if (at < 0 || static_cast<std::uint64_t>(at) < partial) return;
    const off_t cut = at - static_cast<off_t>(partial);
    if (file_system::Truncate(fd_, cut) != 0) return;
    file_system::Seek(fd_, cut, SEEK_SET);
  }
  // The rest of the cut line is buffered, and may be whole lines after it, which a later
  // write-out must not add after the gap.
  end_ = 0;
  reached_ = wholeLines_;
  lineEnds_.clear();
}

int TextFile::CloseNoThrow(bool actOnStop) {
  if (!IsOpen()) return io::kNotOpen;
  // The last write-out takes its blocks as it goes: it is one buffer load at most.
  reserving_ = false;
  int code = mode_ == Mode::kWriting ? WriteOut(actOnStop) : io::kOk;
  // The blocks taken ahead past the end go back. Should that fail, they stay the file's,
  // unused, and its bytes are all there all the same.
  if (mode_ == Mode::kWriting && reserved_ > reached_) {
    file_system::Truncate(fd_, static_cast<off_t>(reached_));
  }
  if (file_system::Close(fd_) != 0 && code == io::kOk && errno != EINTR) {
    systemError_ = errno;
    code = io::FromErrno(errno, mode_ == Mode::kWriting);
  }
  fd_ = -1;
  mode_ = Mode::kClosed;
  begin_ = end_ = 0;
  return code;
}

void TextFile::CloseQuietly() {
  if (IsOpen()) CloseNoThrow(false);
}

void TextFile::Close() {
  if (!IsOpen()) Fail(io::kNotOpen, kAtNotOpen);
  if (const int code = CloseNoThrow(true)) Fail(code, kAtClose);
}

void TextFile::RequireReading() {
  if (mode_ == Mode::kClosed) Fail(io::kNotOpen, kAtNotOpen);
  if (mode_ != Mode::kReading) Fail(io::kNotOpenForInput, kAtNotOpen);
}

void TextFile::RequireWriting() {
  if (mode_ == Mode::kClosed) Fail(io::kNotOpen, kAtNotOpen);
  if (mode_ != Mode::kWriting) Fail(io::kNotOpenForOutput, kAtNotOpen);
}

bool TextFile::Fill() {
  if (begin_ < end_) return true;
  begin_ = end_ = 0;
  end_ = ReadIn(buffer_.get(), kBufferSize);
  return begin_ < end_;
}

std::size_t TextFile::ReadIn(char* into, std::size_t max) {
  if (sawCtrlZ_ || atEnd_) return 0;
  // Stop requests are looked at here, where input is taken, and not when output is written
  // out: the programs here read a whole line before they write anything of it, so a stop
  // leaves the output files at a line end. Only a write that cannot go on looks at them too.
  stop_signals::CheckStop();
  ssize_t n;
  for (;;) {
    n = file_system::Read(fd_, into, max);
    if (n >= 0 || errno != EINTR) break;
    stop_signals::CheckStop();  // a signal cut a slow read short (a pipe, a terminal)
  }
  if (n < 0) {
    systemError_ = errno;
    Fail(io::FromErrno(errno, false), kAtRead);
  }
  if (n == 0) {
    atEnd_ = true;
    return 0;
  }
  // Nothing after a Ctrl-Z can ever be read, so what was read simply ends there.
  if (const void* z = std::memchr(into, kCtrlZ, static_cast<std::size_t>(n))) {
    sawCtrlZ_ = true;
    return static_cast<std::size_t>(static_cast<const char*>(z) - into);
  }
  return static_cast<std::size_t>(n);
}

bool TextFile::Eof() {
  RequireReading();
  return !Fill();
}

std::size_t TextFile::ReadText(char* out, std::size_t max) {
  RequireReading();
  std::size_t stored = 0;
  while (stored < max && Fill()) {
    const char* from = buffer_.get() + begin_;
    const std::size_t available = std::min(end_ - begin_, max - stored);
    const void* cr = std::memchr(from, '\r', available);
    const std::size_t take =
        cr != nullptr ? static_cast<std::size_t>(static_cast<const char*>(cr) - from) : available;
    std::memcpy(out + stored, from, take);
    stored += take;
    begin_ += take;
    if (cr != nullptr) break;
  }
  return stored;
}

void TextFile::CheckNoLineFeed(const char* from, std::size_t length) {
  if (wholeLinesOnly_ && std::memchr(from, '\n', length) != nullptr) {
    FailLine(LineFault::Kind::kLoneLineFeed);
  }
}

void TextFile::FailLine(LineFault::Kind kind) { FailLine(kind, linesTaken_ + 1); }

void TextFile::FailLine(LineFault::Kind kind, long line) {
  lineFault_ = {kind, line};
  Fail(io::kDiskRead, kAtRead);
}

void TextFile::SkipLine() {
  RequireReading();
  while (Fill()) {
    const char* from = buffer_.get() + begin_;
    const void* cr = std::memchr(from, '\r', end_ - begin_);
    if (cr == nullptr) {
      CheckNoLineFeed(from, end_ - begin_);
      begin_ = end_;
      continue;
    }
    const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
    CheckNoLineFeed(from, length);
    begin_ += length + 1;
    if (Fill() && buffer_[begin_] == '\n') ++begin_;
    ++linesTaken_;
    return;
  }
  if (wholeLinesOnly_) FailLine(LineFault::Kind::kNoLineEnd);
}

std::size_t TextFile::ReadLine(char* out, std::size_t max) {
  const std::string_view line = ReadLineView(out, max);
  if (line.data() != out) std::memcpy(out, line.data(), line.size());
  return line.size();
}

std::string_view TextFile::ReadLineView(char* scratch, std::size_t max) {
  RequireReading();
  // The common case in one go: the whole line and the character after its CR are buffered.
  if (begin_ < end_) {
    const char* from = buffer_.get() + begin_;
    const void* cr = std::memchr(from, '\r', end_ - begin_);
    if (cr != nullptr) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(cr) - from);
      if (begin_ + length + 1 < end_) {
        CheckNoLineFeed(from, length);
        begin_ += length + 1;
        if (buffer_[begin_] == '\n') ++begin_;
        ++linesTaken_;
        return std::string_view(from, std::min(length, max));
      }
    }
  }
  const std::size_t stored = ReadText(scratch, max);
  CheckNoLineFeed(scratch, stored);
  SkipLine();
  return std::string_view(scratch, stored);
}

void TextFile::SkipLines(long count) {
  for (long i = 0; i < count; ++i) SkipLine();
}

std::size_t TextFile::ReadBlock(char* out, std::size_t max) {
  RequireReading();
  if (max == 0) return 0;
  // Nothing buffered, and room for a buffer load: straight into out, without the copy.
  if (begin_ == end_ && max >= kBufferSize) {
    begin_ = end_ = 0;
    return ReadIn(out, max);
  }
  if (!Fill()) return 0;
  const std::size_t take = std::min(end_ - begin_, max);
  std::memcpy(out, buffer_.get() + begin_, take);
  begin_ += take;
  return take;
}

std::int16_t TextFile::ReadInt() {
  RequireReading();
  while (Fill() && static_cast<unsigned char>(buffer_[begin_]) <= 32) ++begin_;
  char digits[32];
  std::size_t length = 0;
  while (Fill() && static_cast<unsigned char>(buffer_[begin_]) > 32) {
    if (length < sizeof digits) digits[length++] = buffer_[begin_];
    ++begin_;
  }
  if (length == 0) return 0;
  std::size_t i = 0;
  const bool negative = digits[0] == '-';
  if (digits[0] == '-' || digits[0] == '+') i = 1;
  if (i == length) Fail(io::kBadNumber, kAtBadNumber);
  long value = 0;
  for (; i < length; ++i) {
    if (digits[i] < '0' || digits[i] > '9') Fail(io::kBadNumber, kAtBadNumber);
    value = value * 10 + (digits[i] - '0');
    if (value > 32768) Fail(io::kBadNumber, kAtBadNumber);
  }
  if (negative) value = -value;
  if (value > 32767) Fail(io::kBadNumber, kAtBadNumber);
  return static_cast<std::int16_t>(value);
}

void TextFile::FlushBuffer() {
  if (const int code = WriteOut(true, true)) Fail(code, kAtWrite);
}

void TextFile::Append(const char* bytes, std::size_t length) {
  while (length > 0) {
    if (end_ == kBufferSize) FlushBuffer();
    const std::size_t take = std::min(length, kBufferSize - end_);
    std::memcpy(buffer_.get() + end_, bytes, take);
    end_ += take;
    bytes += take;
    length -= take;
  }
}

void TextFile::WriteBlanksWithChecks(long count) {
  RequireWriting();
  static constexpr char kBlanks[] =
      "                                                                ";
  while (count > 0) {
    const auto take = static_cast<std::size_t>(std::min<long>(count, sizeof kBlanks - 1));
    Append(kBlanks, take);
    count -= static_cast<long>(take);
  }
}

void TextFile::WriteWithChecks(std::string_view text, int width) {
  RequireWriting();
  if (width > 0 && static_cast<std::size_t>(width) > text.size()) {
    WriteBlanks(static_cast<long>(static_cast<std::size_t>(width) - text.size()));
  }
  Append(text.data(), text.size());
}

void TextFile::WriteLines(std::string_view text, const std::vector<std::size_t>& ends) {
  RequireWriting();
  if (!toRegular_ || text.size() < kBufferSize) {
    std::size_t from = 0;
    for (const std::size_t end : ends) {
      Append(text.data() + from, end - from);
      lineEnds_.push_back(reached_ + end_);
      from = end;
    }
    Append(text.data() + from, text.size() - from);
    return;
  }
  FlushBuffer();
  ReserveFor(reached_, text.size());
  // A regular file takes what it is given whole, or fails: there is no reader to wait for.
  std::size_t done = 0;
  int code = io::kOk;
  while (done < text.size()) {
    const ssize_t n = file_system::Write(fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR && stop_signals::Pending() == stop_signals::Kind::kNone) continue;
    if (n < 0 && errno == EINTR) {
      systemError_ = EINTR;
      code = io::kWriteStopped;
    } else {
      code = WriteFailed(n);
    }
    break;
  }
  const auto past = std::upper_bound(ends.begin(), ends.end(), done);
  if (past != ends.begin()) wholeLines_ = reached_ + *(past - 1);
  reached_ += done;
  if (code == io::kOk) return;
  CutToLastLine();
  if (code == io::kWriteStopped) stop_signals::CheckStop();
  Fail(code, kAtWrite);
}

void TextFile::WriteChar(char c, int width) { Write(std::string_view(&c, 1), width); }

void TextFile::WriteInt(long value, int width) { Write(format::Int(value, width)); }

void TextFile::EndLine(const char* lineEnd, std::size_t length) {
  RequireWriting();
  Append(lineEnd, length);
  lineEnds_.push_back(reached_ + end_);
}

void TextFile::WriteLn() { EndLine("\r\n", 2); }

void TextFile::WriteLf() { EndLine("\n", 1); }
