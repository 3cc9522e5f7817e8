// TextFile: a line-oriented text file with the PC text rules, on POSIX files.
//
// Lines end in CR LF when written. A read ends a line at CR, one LF right after it belongs
// to the line end, and any other LF is an ordinary character. Ctrl-Z (26) or the physical
// end, whichever comes first, ends the file. Reads and writes go through a large buffer.
// A reader that must not take a broken file for a good one asks for whole lines
// (RequireWholeLines): every line it reads or skips must then end in CR and hold no LF.
//
// Operations report failure the way the program's I/O check wants it: the checked ones throw
// RunTimeError with the I/O result code; the Try* openings give the code back instead, for
// the few places that answer a failed opening on their own screen. Every read, and a write
// that cannot go on, calls the stop check, so it throws ProgramEnd once a stop signal came
// (stop_signals.h).
#ifndef ZEM56_TEXT_TEXT_FILE_H_
#define ZEM56_TEXT_TEXT_FILE_H_

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "stop/clock.h"
#include "text/short_string.h"

// A file's name as the file name prompts take it and the screens show it.
constexpr std::size_t kFileNameWidth = 30;
using FileName = ShortString<kFileNameWidth>;

// I/O result codes.
namespace io {
constexpr int kOk = 0;
constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;
constexpr int kTooManyOpenFiles = 4;
constexpr int kAccessDenied = 5;
constexpr int kInvalidHandle = 6;
constexpr int kDiskRead = 100;
constexpr int kDiskFull = 101;
constexpr int kNotOpen = 103;
constexpr int kNotOpenForInput = 104;
constexpr int kNotOpenForOutput = 105;
constexpr int kBadNumber = 106;
constexpr int kDriveNotReady = 152;
// A write that a stop cut short, the reader getting no more: the code of a write that did not
// go, as the manual page lists it, so that a stop nobody acts on reads as a failed write.
constexpr int kWriteStopped = kDiskFull;

// The I/O result for an operating system error number.
int FromErrno(int error, bool writing);
}  // namespace io

// How a line broke the rule of whole lines (TextFile::RequireWholeLines), and which line.
struct LineFault {
  enum class Kind {
    kNone,
    kLoneLineFeed,  // it holds an LF that no CR stands right before
    kNoLineEnd,     // the file ends before its CR: cut short, or not there at all
  };
  Kind kind = Kind::kNone;
  long line = 0;  // counted from 1 at the file's opening
};

class TextFile {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;
  enum class Mode { kClosed, kReading, kWriting };

  TextFile();
  ~TextFile();  // closes the file, writing out what is buffered; errors are ignored here
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;

  // Names the file for the next opening; the name is remembered for reopening by name. The
  // name is in the program's characters; the operating system gets it in the locale's
  // encoding (file_names.h).
  void Assign(std::string_view path);
  // Names the file by a name already in the operating system's encoding (a command-line
  // argument, a folder entry); path() is then that name too.
  void AssignSystemPath(std::string_view path);
  const std::string& path() const { return path_; }
  // The name as the operating system knows it.
  const std::string& systemPath() const { return systemPath_; }
  Mode mode() const { return mode_; }
  bool IsOpen() const { return mode_ != Mode::kClosed; }
  // The clock that times a write-out's wait once the program is stopping (write_wait.h).
  void SetClock(Clock now) { clock_ = now; }
  // The operating system's error number of the open, read, write or close of this file that
  // failed last (ENOSPC for a write that wrote nothing), or of the look at its kind that the
  // opening for reading took (kind()); 0 when none has failed since the file was last opened.
  int systemError() const { return systemError_; }

  // Opens for reading from the start (an open file is closed first). A directory cannot be
  // opened. Returns the I/O result, 0 on success.
  int TryOpenRead();
  // The kind of file opened for reading by name: a regular file, another kind (a named pipe,
  // a device), or unknown where the system could not tell (systemError() then says why; the
  // file is open all the same). The opening does not wait for a pipe's writer, so the kind is
  // known before anything is read.
  enum class Kind { kUnknown, kRegular, kOther };
  Kind kind() const { return kind_; }

  // From now on, also after a reopening, each line that ReadLine, ReadLineView, SkipLine or
  // SkipLines takes must end in CR (an LF after it belongs to the line end, as ever) and hold
  // no LF: a line that holds one, or that the end of the file (Ctrl-Z included) cuts short or
  // leaves out altogether, fails the read with RunTimeError 100 and systemError() 0, nothing
  // of it given back, and lineFault() says which line and how. Without it both read as lines,
  // as the PC rules have it.
  void RequireWholeLines() { wholeLinesOnly_ = true; }
  bool wholeLinesRequired() const { return wholeLinesOnly_; }
  const LineFault& lineFault() const { return lineFault_; }
  // For a reader that takes the lines out of ReadBlock's text itself: the line of that number
  // (counted from the opening) broke the rule of whole lines; records it and fails as the read
  // of that line would.
  [[noreturn]] void FailLine(LineFault::Kind kind, long line);
  // Creates the file, or empties an existing one, for writing. Returns the I/O result.
  int TryCreate();
  // The same, with the I/O check.
  void OpenRead();
  void Create();
  // Opens standard input (kReading) or standard output (kWriting) through a copy of its
  // descriptor, so that closing the file leaves the process's own one open. path() then
  // names the stream for messages. Returns the I/O result.
  int TryOpenStandard(Mode mode);
  // Takes fd, a file the caller made and opened for writing (a temporary file), as the open
  // file, named systemPath for messages; the file is never opened again by name. Closing the
  // file closes fd.
  void AdoptForWriting(int fd, std::string_view systemPath);
  // For a file adopted so, new and written from its start by this file alone, on ext4: once
  // the output has grown to kReserveFrom, its blocks are taken ahead of the writes,
  // kReservedAhead at a time; at the close those past the end go back. ext4 fills blocks that
  // a file holds already faster than it takes new ones (the writes took a third less time),
  // which pays for the two calls from about a megabyte on. Elsewhere, or where the call
  // fails, the writes take the blocks as they go, as without.
  static constexpr std::uint64_t kReserveFrom = 1 << 20;
  static constexpr std::uint64_t kReservedAhead = 8 << 20;
  void ReserveAhead();
  bool reservingAhead() const { return reserving_; }
  // Writes out what is buffered and releases the file; 103 when it is not open.
  void Close();

  // True when no character is left or the next one is Ctrl-Z.
  bool Eof();
  // Reads at most max characters into out, stopping before a CR or Ctrl-Z (left unread).
  // Gives back how many were stored; nothing at the end of the file.
  std::size_t ReadText(char* out, std::size_t max);
  template <std::size_t N>
  void ReadText(ShortString<N>& out, std::size_t max = N) {
    char buffer[N];
    out.Assign(std::string_view(buffer, ReadText(buffer, max < N ? max : N)));
  }
  // Skips up to and including the next CR and one LF right after it; stops at the end.
  void SkipLine();
  // ReadText then SkipLine: the rest of a longer line is dropped. Gives back how many
  // characters were stored.
  std::size_t ReadLine(char* out, std::size_t max);
  // ReadLine without the copy where none is needed: the line is given in the file's own
  // buffer when it stands there whole, else read into scratch (max characters at most). The
  // view holds until the next call on the file.
  std::string_view ReadLineView(char* scratch, std::size_t max);
  template <std::size_t N>
  void ReadLine(ShortString<N>& out) {
    char buffer[N];
    out.Assign(std::string_view(buffer, ReadLine(buffer, N)));
  }
  // Skips `count` lines.
  void SkipLines(long count);
  // Reads at most max characters as they stand, line ends and all: those the buffer holds, or
  // when it holds none, what the next read of the file gives, so that a stop signal throws
  // before anything is stored. Gives back how many were stored; 0 at the end of the file.
  std::size_t ReadBlock(char* out, std::size_t max);
  // Skips characters of code 32 or below (stopping at Ctrl-Z), then reads the characters
  // above 32 as an optionally signed decimal number; 106 when they are not one. The end of
  // the file before any character gives 0.
  std::int16_t ReadInt();

  // Write and WriteBlanks keep their common case, bytes that fit in the buffer, inline: the
  // subset line is written a few bytes at a time.
  void Write(std::string_view text, int width = 0) {
    if (width <= 0 && mode_ == Mode::kWriting && text.size() <= kBufferSize - end_) {
      // An empty text may have no storage at all, which memcpy must not be given.
      if (!text.empty()) std::memcpy(buffer_.get() + end_, text.data(), text.size());
      end_ += text.size();
    } else {
      WriteWithChecks(text, width);
    }
  }
  void WriteBlanks(long count) {
    if (count > 0 && mode_ == Mode::kWriting &&
        static_cast<unsigned long>(count) <= kBufferSize - end_) {
      char* const at = buffer_.get() + end_;
      for (long i = 0; i < count; ++i) at[i] = ' ';
      end_ += static_cast<std::size_t>(count);
    } else {
      WriteBlanksWithChecks(count);
    }
  }
  // Writes line, which holds its own line end (a table row ending in LF or CR LF), so that a
  // failed write cuts the file back to the end of it as to the end of a WriteLn.
  void WriteEndedLine(std::string_view line) {
    Write(line);
    lineEnds_.push_back(reached_ + end_);
  }
  // Writes text, whose lines end where ends says (offsets into it, in order; what follows the
  // last is the start of a line), as Write and WriteEndedLine would line by line. A regular
  // file takes a text of a buffer's size or more straight, without its copy into the buffer;
  // the bytes and the line ends that a failed write cuts back to are the same.
  void WriteLines(std::string_view text, const std::vector<std::size_t>& ends);
  void WriteChar(char c, int width = 0);
  void WriteInt(long value, int width = 0);
  void WriteLn();
  // Ends a line with LF alone, as the jobs' lists for other programs do.
  void WriteLf();

 private:
  int OpenFd(bool writing);
  // Takes fd as the open file, empty buffer and all.
  void Adopt(int fd, bool writing);
  // Writes out the buffered bytes, keeping those that did not reach the file; the I/O result.
  // With actOnStop, a stop request that comes while the file takes no bytes is acted on
  // (stop_signals::CheckStop, which ends the program) and what is buffered given up, as its reader
  // is not reading, and a resize or resumption is shown; without, or when nobody acts, the
  // write gives up and the rest is kept. With keepUnendedLine, a pipe is not given the start
  // of a line whose end is not buffered yet.
  int WriteOut(bool actOnStop, bool keepUnendedLine = false);
  // How many of the buffered bytes from done on the next write is given: all of them, but for
  // a pipe as many up to a line end as it takes whole now (whole bytes: PIPE_BUF, which a
  // pipe takes whole or not at all, or the size of an empty one), so that a reader never finds
  // half a line there after a stop; a longer line goes in pieces of whole bytes. 0 when
  // only an unended line is left to keep (keepUnendedLine).
  std::size_t PieceAt(std::size_t done, bool keepUnendedLine, std::size_t whole) const;
  // Drops the first `written` buffered bytes, which reached the file.
  void DropWritten(std::size_t written);
  // Before a write of bytes bytes at from, from the opening: takes the blocks ahead, see
  // ReserveAhead.
  void ReserveFor(std::uint64_t from, std::size_t bytes);
  // After a failed write: a regular file is cut back to the end of its last whole line and
  // what is buffered dropped, so that the file holds whole lines only; a pipe or a device
  // keeps the exact prefix it took, and so does a file the system refuses to cut.
  void CutToLastLine();
  int CloseNoThrow(bool actOnStop);
  void CloseQuietly();
  void Append(const char* bytes, std::size_t length);
  void EndLine(const char* lineEnd, std::size_t length);
  // Write and WriteBlanks in every case: a file not open for writing, a full buffer, a width.
  void WriteWithChecks(std::string_view text, int width);
  void WriteBlanksWithChecks(long count);
  // Reading: makes at least one character available; false at the end of the file.
  bool Fill();
  // Reads what the file gives next, at most max bytes, into `into`, up to a Ctrl-Z; 0 at the end
  // of the file. Acts on a stop request first; a failed read throws.
  std::size_t ReadIn(char* into, std::size_t max);
  // With whole lines required: the read of the line being taken fails when its characters
  // from `from`, `length` of them, hold an LF.
  void CheckNoLineFeed(const char* from, std::size_t length);
  // The line being taken is broken: records how, and fails the read.
  [[noreturn]] void FailLine(LineFault::Kind kind);
  void RequireReading();
  void RequireWriting();
  void FlushBuffer();
  // Notes why a write that wrote nothing failed (n: what it gave back), and gives back its
  // I/O result.
  int WriteFailed(ssize_t n);
  [[noreturn]] void Fail(int code, std::uint16_t where);

  std::string path_;
  std::string systemPath_;
  Mode mode_ = Mode::kClosed;
  int fd_ = -1;
  std::unique_ptr<char[]> buffer_;
  std::size_t begin_ = 0;  // reading: next unread byte
  std::size_t end_ = 0;    // reading: end of valid bytes; writing: bytes buffered
  bool sawCtrlZ_ = false;  // reading: end_ stops at a Ctrl-Z
  bool atEnd_ = false;     // reading: the physical end was reached
  // Writing, counted in bytes from the opening: how many reached the file, where the last
  // line end among them is, and where the lines written since end.
  std::uint64_t reached_ = 0;
  std::uint64_t wholeLines_ = 0;
  std::vector<std::uint64_t> lineEnds_;
  bool onOwnTerminal_ = false;  // writing: the file is the terminal the screens are painted on
  bool toPipe_ = false;         // writing: the file is a pipe or a named pipe
  bool toRegular_ = false;      // writing: the file is a regular file
  std::size_t pipeSize_ = 0;    // and how many bytes it holds
  bool reserving_ = false;      // writing: blocks are taken ahead (ReserveAhead)
  std::uint64_t reserved_ = 0;  // and up to where, from the opening
  Kind kind_ = Kind::kUnknown;  // reading, opened by name
  bool wholeLinesOnly_ = false;
  long linesTaken_ = 0;  // reading: lines read or skipped since the opening
  LineFault lineFault_;
  int systemError_ = 0;
  Clock clock_ = SteadyNow;
};

#endif  // ZEM56_TEXT_TEXT_FILE_H_
