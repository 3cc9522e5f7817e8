// The text-file rules: line ends, Ctrl-Z, bounded reads, whole numbers and I/O result codes.
#include "text/text_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <system_error>
#include <thread>
#include <vector>

#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "text/held_output.h"

namespace {

// Each test's files in a fresh folder, removed at its end. The test support stands on the
// console, so the console's own tests keep their files with the standard library alone.
class TextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zem56-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  std::string Put(const std::string& name, const std::string& bytes) const {
    std::ofstream(Path(name), std::ios::binary | std::ios::trunc) << bytes;
    return Path(name);
  }
  std::string Get(const std::string& name) const {
    std::ifstream in(Path(name), std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
  }
  static int CodeOf(const std::function<void()>& operation) {
    try {
      operation();
    } catch (const RunTimeError& error) {
      return error.code;
    }
    return 0;
  }

  std::string dir_;
};

std::string ReadLineOf(TextFile& file) {
  ShortString<255> line;
  file.ReadLine(line);
  return line.str();
}

TEST_F(TextFileTest, WritesCrLfLineEndsAndFieldWidths) {
  TextFile file;
  file.Assign(Path("out.txt"));
  file.Create();
  file.Write("ab", 4);
  file.WriteChar('c', 2);
  file.WriteInt(-12, 5);
  file.WriteBlanks(3);
  file.WriteLn();
  file.Write("x");
  file.Close();
  EXPECT_EQ("  ab c  -12   \r\nx", Get("out.txt"));
}

TEST_F(TextFileTest, ALineEndsAtCrAndOnlyTheLfRightAfterItBelongsToTheLineEnd) {
  TextFile file;
  file.Assign(Put("in.txt", "one\r\ntwo\nstill two\r\rfour\r\n\nsix"));
  file.OpenRead();
  EXPECT_EQ("one", ReadLineOf(file));
  EXPECT_EQ("two\nstill two", ReadLineOf(file));
  EXPECT_EQ("", ReadLineOf(file));
  EXPECT_EQ("four", ReadLineOf(file));
  EXPECT_EQ("\nsix", ReadLineOf(file)) << "an LF after a complete line end is a character";
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ("", ReadLineOf(file)) << "reads at the end give empty lines";
  file.Close();
}

TEST_F(TextFileTest, CtrlZEndsTheFile) {
  TextFile file;
  file.Assign(Put("z.txt",
                  "ab\r\ncd\x1a"
                  "ef\r\ngh\r\n"));
  file.OpenRead();
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ("ab", ReadLineOf(file));
  EXPECT_EQ("cd", ReadLineOf(file));
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ("", ReadLineOf(file));
  EXPECT_EQ(0, file.ReadInt());
}

TEST_F(TextFileTest, BoundedReadsStopBeforeCrAndKeepTheRest) {
  TextFile file;
  file.Assign(Put("b.txt", "abcdefgh\r\nxy"));
  file.OpenRead();
  ShortString<3> piece;
  file.ReadText(piece);
  EXPECT_EQ("abc", piece);
  file.ReadText(piece);
  EXPECT_EQ("def", piece);
  file.ReadText(piece);
  EXPECT_EQ("gh", piece) << "a read stops in front of the CR";
  file.ReadText(piece);
  EXPECT_EQ("", piece) << "and never passes it";
  file.SkipLine();
  ShortString<255> line;
  file.ReadLine(line);
  EXPECT_EQ("xy", line);
}

TEST_F(TextFileTest, ALineReadKeepsItsFirstCharactersAndDropsTheRest) {
  const std::string longLine = std::string(200, 'a') + std::string(100, 'b');
  TextFile file;
  file.Assign(Put("long.txt", longLine + "\r\n" + "next\r" + "\r\n"));
  file.OpenRead();
  char line[255];
  ASSERT_EQ(255u, file.ReadLine(line, sizeof line));
  EXPECT_EQ(longLine.substr(0, 255), std::string(line, 255));
  EXPECT_EQ("next", ReadLineOf(file));
  EXPECT_EQ("", ReadLineOf(file)) << "the LF after a CR CR belongs to the second line end";
  EXPECT_TRUE(file.Eof());
  EXPECT_EQ(0u, file.ReadLine(line, sizeof line));
}

TEST_F(TextFileTest, LinesAcrossBufferBoundariesAndSkipping) {
  std::string content;
  for (int i = 0; i < 30000; ++i) content += std::to_string(i) + std::string(i % 7, '.') + "\r\n";
  TextFile file;
  file.Assign(Put("big.txt", content));
  file.OpenRead();
  for (int i = 0; i < 30000; i += 2) {
    ASSERT_EQ(std::to_string(i) + std::string(i % 7, '.'), ReadLineOf(file));
    file.SkipLine();
  }
  EXPECT_TRUE(file.Eof());
  file.OpenRead();  // reopening an open file starts again at the first line
  file.SkipLines(29999);
  EXPECT_EQ("29999....", ReadLineOf(file));
}

TEST_F(TextFileTest, WholeNumbers) {
  TextFile file;
  file.Assign(Put("n.idx",
                  "  12\r\n-5\t+7\n32767 -32768\x01"
                  "42 tail"));
  file.OpenRead();
  EXPECT_EQ(12, file.ReadInt());
  EXPECT_EQ(-5, file.ReadInt());
  EXPECT_EQ(7, file.ReadInt());
  EXPECT_EQ(32767, file.ReadInt());
  EXPECT_EQ(-32768, file.ReadInt());
  EXPECT_EQ(42, file.ReadInt()) << "codes up to 32 separate numbers";
  ShortString<5> rest;
  file.ReadText(rest);
  EXPECT_EQ(" tail", rest) << "the character that ended the number stays unread";
  EXPECT_EQ(0, file.ReadInt()) << "the end of the file gives 0";
}

TEST_F(TextFileTest, ABadNumberIsIoResult106) {
  for (const char* bad : {"12x", "x", "-", "+", "1-2", "32768", "-32769", "99999999999"}) {
    TextFile file;
    file.Assign(Put("bad.idx", std::string(" ") + bad + " 5"));
    file.OpenRead();
    EXPECT_EQ(io::kBadNumber, CodeOf([&] { file.ReadInt(); })) << bad;
  }
}

TEST_F(TextFileTest, OpeningFailuresGiveTheirCodes) {
  mkdir(Path("folder").c_str(), 0755);
  TextFile file;
  const struct {
    std::string path;
    bool create;
    int code;
  } kCases[] = {
      {Path("missing.txt"), false, io::kFileNotFound},
      {Path("nowhere/missing.txt"), false, io::kPathNotFound},
      {Path("nowhere/new.txt"), true, io::kPathNotFound},
      {Path("folder"), false, io::kAccessDenied},
      {Path("folder"), true, io::kAccessDenied},
      {"", false, io::kFileNotFound},
  };
  for (const auto& c : kCases) {
    file.Assign(c.path);
    EXPECT_EQ(c.code, c.create ? file.TryCreate() : file.TryOpenRead()) << c.path;
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(c.code, CodeOf([&] { c.create ? file.Create() : file.OpenRead(); })) << c.path;
  }
}

// The codes the manual page lists for the system's errors, reading and writing, as the
// numbers it gives: 2 file not found, 3 path not found, 4 too many open files, 5 access
// denied, 6 invalid file handle, 100 disk read error, 101 disk full, 152 drive not ready.
TEST(IoResultTest, SystemErrorsGiveTheirCodes) {
  const struct {
    int error;
    int reading, writing;
  } kCases[] = {
      {0, 0, 0},          {ENOENT, 2, 2},    {ENOTDIR, 3, 3},   {ENAMETOOLONG, 3, 3},
      {EMFILE, 4, 4},     {EACCES, 5, 5},    {EROFS, 5, 5},     {EBADF, 6, 6},
      {ENOSPC, 101, 101}, {EFBIG, 101, 101}, {ENXIO, 152, 152}, {EIO, 100, 101},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.reading, io::FromErrno(c.error, false)) << std::strerror(c.error);
    EXPECT_EQ(c.writing, io::FromErrno(c.error, true)) << std::strerror(c.error);
  }
}

TEST_F(TextFileTest, ANamedPipeWithNobodyAtTheOtherEndDoesNotHang) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  alarm(10);  // a hang would otherwise stall the whole test run
  TextFile file;
  file.Assign(Path("pipe"));
  EXPECT_EQ(io::kOk, file.TryOpenRead());
  EXPECT_TRUE(file.Eof()) << "no writer: the pipe reads as an empty file";
  file.Close();
  EXPECT_EQ(io::kDriveNotReady, file.TryCreate()) << "no reader: nothing could ever be written";
  EXPECT_FALSE(file.IsOpen());
  alarm(0);
}

// With whole lines required, each line taken must end in CR and hold no LF: the lines before
// a broken one read as ever, and the broken one fails its read with 100, by kind and number,
// whether it is read or skipped, and wherever the buffer's edge falls.
struct WholeLinesCase {
  const char* name;
  std::string bytes;
  int lines;          // lines read or skipped before Eof, or before the refused one
  LineFault refused;  // kind kNone: none
};

TEST_F(TextFileTest, ALineThatIsNotWholeFailsItsRead) {
  using Kind = LineFault::Kind;
  const std::size_t kEdge = TextFile::kBufferSize;
  const WholeLinesCase kCases[] = {
      {"WholeLines", "a\r\nb\r\n", 2, {}},
      {"CrAloneEndsALine", "a\rb\r", 2, {}},
      {"CtrlZAfterTheLastLine", "a\r\nb\r\n\x1a", 2, {}},
      {"CrAtTheBufferEdge", std::string(kEdge - 1, 'x') + "\r\ny\r\n", 2, {}},
      {"LastLineCutShort", "a\r\nb", 1, {Kind::kNoLineEnd, 2}},
      {"CtrlZInALine", "a\r\nb\x1a\r\n", 1, {Kind::kNoLineEnd, 2}},
      {"LfLineEnds", "a\nb\n", 0, {Kind::kLoneLineFeed, 1}},
      {"LfAfterALineEnd", "a\r\n\nb\r\n", 1, {Kind::kLoneLineFeed, 2}},
      {"LfAtTheBufferEdge",
       std::string(kEdge - 2, 'x') + "\r\n\nb\r\n",
       1,
       {Kind::kLoneLineFeed, 2}},
      {"LfInALineAcrossTheEdge",
       std::string(kEdge + 9, 'x') + "\ny\r\n",
       0,
       {Kind::kLoneLineFeed, 1}},
      {"LfInALineThatCrossesTheEdge",
       std::string(kEdge - 10, 'x') + "\r\nab\ncdefghijkl\r\n",
       1,
       {Kind::kLoneLineFeed, 2}},
      {"LfPastTheCharactersRead", std::string(280, 'x') + "\nx\r\n", 0, {Kind::kLoneLineFeed, 1}},
  };
  for (const WholeLinesCase& c : kCases) {
    for (const bool skip : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (skip ? ", skipped" : ", read"));
      TextFile file;
      file.Assign(Put("lines.txt", c.bytes));
      file.RequireWholeLines();
      file.OpenRead();
      int lines = 0;
      const int code = CodeOf([&] {
        for (; !file.Eof(); ++lines) skip ? file.SkipLine() : static_cast<void>(ReadLineOf(file));
      });
      EXPECT_EQ(c.lines, lines);
      EXPECT_EQ(c.refused.kind == Kind::kNone ? 0 : io::kDiskRead, code);
      EXPECT_EQ(c.refused.kind, file.lineFault().kind);
      EXPECT_EQ(c.refused.line, file.lineFault().line);
      EXPECT_EQ(0, file.systemError());
    }
  }
}

// A line that is not there at all, past the end, is refused as one cut short; reopening starts
// the count again and keeps the rule.
TEST_F(TextFileTest, ALineWholeLinesCannotGivePastTheEnd) {
  TextFile file;
  file.Assign(Put("two.txt", "a\r\nb\r\n"));
  file.RequireWholeLines();
  file.OpenRead();
  file.SkipLines(2);
  EXPECT_EQ(io::kDiskRead, CodeOf([&] { ReadLineOf(file); }));
  EXPECT_EQ(LineFault::Kind::kNoLineEnd, file.lineFault().kind);
  EXPECT_EQ(3, file.lineFault().line);
  file.OpenRead();
  EXPECT_EQ(LineFault::Kind::kNone, file.lineFault().kind);
  EXPECT_EQ("a", ReadLineOf(file));
  EXPECT_EQ(io::kDiskRead, CodeOf([&] { file.SkipLines(2); }));
  EXPECT_EQ(3, file.lineFault().line);
}

// The kind of file opened is known before anything is read, a named pipe's writer or not.
TEST_F(TextFileTest, TheKindOfFileOpened) {
  ASSERT_EQ(0, mkfifo(Path("pipe").c_str(), 0600));
  const std::pair<std::string, TextFile::Kind> kCases[] = {
      {Put("file.txt", "x"), TextFile::Kind::kRegular},
      {Path("pipe"), TextFile::Kind::kOther},
      {"/dev/null", TextFile::Kind::kOther},
  };
  for (const auto& [path, kind] : kCases) {
    SCOPED_TRACE(path);
    TextFile file;
    file.Assign(path);
    ASSERT_EQ(io::kOk, file.TryOpenRead());
    EXPECT_EQ(kind, file.kind());
  }
}

TEST_F(TextFileTest, OperationsOnTheWrongKindOfFile) {
  TextFile file;
  EXPECT_EQ(io::kNotOpen, CodeOf([&] { file.Close(); }));
  EXPECT_EQ(io::kNotOpen, CodeOf([&] { file.Eof(); }));
  EXPECT_EQ(io::kNotOpen, CodeOf([&] { file.Write("x"); }));
  file.Assign(Path("w.txt"));
  file.Create();
  EXPECT_EQ(io::kNotOpenForInput, CodeOf([&] { file.ReadInt(); }));
  file.Close();
  file.OpenRead();
  EXPECT_EQ(io::kNotOpenForOutput, CodeOf([&] { file.WriteLn(); }));
}

TEST_F(TextFileTest, AFullDiskIsIoResult101) {
  TextFile file;
  file.Assign("/dev/full");
  file.Create();
  const int code = CodeOf([&] {
    for (int i = 0; i < 100000; ++i) file.Write("0123456789");
    file.Close();
  });
  EXPECT_EQ(io::kDiskFull, code);
}

// A write that fails part-way, here at the file size limit, leaves the file at the end of
// its last whole line, also once the file's owner has gone and nothing more can be tried:
// whether the lines go through the buffer one by one, or as blocks of lines that a regular
// file takes straight, one of them cut by the limit in a line's middle; also where the blocks
// are taken ahead of the writes, past the limit (which only a write may cross).
TEST_F(TextFileTest, AWriteThatFailsPartWayLeavesWholeLines) {
  constexpr rlim_t kLimit = TextFile::kReserveFrom + 100 * 1024;
  const std::string line = "a line of thirty-five characters..";  // 36 bytes with CR LF
  const std::size_t lineSize = line.size() + 2;
  // Blocks of lines larger than the buffer, as the threads hand them over.
  std::string block;
  std::vector<std::size_t> ends;
  while (block.size() < 3 * TextFile::kBufferSize / 2) {
    block += line + "\r\n";
    ends.push_back(block.size());
  }
  const auto lineByLine = [&](TextFile& file) {
    for (rlim_t written = 0; written < 2 * kLimit; written += lineSize) {
      file.Write(line);
      file.WriteLn();
    }
  };
  const auto inBlocks = [&](TextFile& file) {
    for (rlim_t written = 0; written < 2 * kLimit; written += block.size()) {
      file.WriteLines(block, ends);
    }
  };
  const struct {
    const char* name;
    std::function<void(TextFile&)> write;
    bool ahead;  // the blocks taken ahead
  } kWays[] = {
      {"line by line", lineByLine, false},
      {"in blocks", inBlocks, false},
      {"in blocks after lines in the buffer",
       [&](TextFile& file) {
         file.Write(line);
         file.WriteLn();
         inBlocks(file);
       },
       false},
      {"line by line, the blocks taken ahead", lineByLine, true},
      {"in blocks, the blocks taken ahead", inBlocks, true},
  };
  struct rlimit saved {};
  ASSERT_EQ(0, getrlimit(RLIMIT_FSIZE, &saved));
  ASSERT_TRUE(saved.rlim_max == RLIM_INFINITY || saved.rlim_max >= kLimit);
  for (const auto& way : kWays) {
    SCOPED_TRACE(way.name);
    // Past the limit the write fails with EFBIG instead of ending the process.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limited = saved;
    limited.rlim_cur = kLimit;
    ASSERT_EQ(0, setrlimit(RLIMIT_FSIZE, &limited));
    int code = 0;
    {
      TextFile file;
      if (way.ahead) {
        file.AdoptForWriting(open(Path("limited.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644),
                             Path("limited.txt"));
        file.ReserveAhead();
      } else {
        file.Assign(Path("limited.txt"));
        file.Create();
      }
      code = CodeOf([&] {
        way.write(file);
        file.Close();
      });
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(io::kDiskFull, code);
    const std::string written = Get("limited.txt");
    EXPECT_EQ(kLimit / lineSize * lineSize, written.size());
    std::string whole;
    while (whole.size() < written.size()) whole += line + "\r\n";
    EXPECT_TRUE(whole == written);
  }
}

// Blocks are taken ahead on ext4 only, where that pays: not on tmpfs, which fills them with
// zeros, nor on any other file system.
TEST_F(TextFileTest, BlocksAreTakenAheadOnExt4Only) {
  constexpr decltype(statfs::f_type) kExt4 = 0xEF53;
  std::vector<std::string> folders = {dir_};
  struct statfs shm {};
  if (statfs("/dev/shm", &shm) == 0 && access("/dev/shm", W_OK) == 0) folders.push_back("/dev/shm");
  for (const std::string& folder : folders) {
    SCOPED_TRACE(folder);
    struct statfs fileSystem {};
    ASSERT_EQ(0, statfs(folder.c_str(), &fileSystem));
    std::string pattern = folder + "/zem56-ahead-XXXXXX";
    const int fd = mkstemp(pattern.data());
    ASSERT_GE(fd, 0);
    TextFile file;
    file.AdoptForWriting(fd, pattern);
    file.ReserveAhead();
    EXPECT_EQ(fileSystem.f_type == kExt4, file.reservingAhead());
    file.Close();
    std::remove(pattern.c_str());
  }
}

// The blocks of a long output taken ahead of the writes are the file's while it is written,
// and those past its end go back at the close: the file holds what was written, and no more
// of the disk than that.
TEST_F(TextFileTest, TheBlocksTakenAheadPastTheEndGoBackAtTheClose) {
  const std::string path = Path("ahead.txt");
  std::string block;
  std::vector<std::size_t> ends;
  for (int i = 0; block.size() < 3 * TextFile::kBufferSize / 2; ++i) {
    block += "line " + std::to_string(i) + "\r\n";
    ends.push_back(block.size());
  }
  const auto allocated = [&] {
    struct stat info {};
    EXPECT_EQ(0, stat(path.c_str(), &info));
    return static_cast<std::uint64_t>(info.st_blocks) * 512;
  };
  std::string expected;
  TextFile file;
  file.AdoptForWriting(open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0644), path);
  file.ReserveAhead();
  // Where the file system is not one to take blocks ahead on, there is nothing to give back.
  if (!file.reservingAhead()) GTEST_SKIP() << "no blocks are taken ahead on this file system";
  while (expected.size() < TextFile::kReserveFrom + TextFile::kBufferSize) {
    file.WriteLines(block, ends);
    file.Write("and one line by itself");
    file.WriteLn();
    expected += block + "and one line by itself\r\n";
  }
  EXPECT_GE(allocated(), expected.size() + TextFile::kReservedAhead / 2);
  file.Close();
  EXPECT_TRUE(expected == Get("ahead.txt"));
  EXPECT_LT(allocated(), expected.size() + 64 * 1024);
}

// Blocks of lines reach a file as the same bytes, between what is written around them, and a
// text that ends in the middle of a line goes on where the next write takes it up.
TEST_F(TextFileTest, BlocksOfLinesReachTheFileAsTheyAre) {
  std::string block;
  std::vector<std::size_t> ends;
  for (int i = 0; block.size() < 2 * TextFile::kBufferSize; ++i) {
    block += "line " + std::to_string(i) + "\r\n";
    ends.push_back(block.size());
  }
  block += "the start of a line";
  const std::string small = "one\r\ntwo";
  const std::vector<std::size_t> smallEnds = {5};
  TextFile file;
  file.Assign(Path("blocks.txt"));
  file.Create();
  file.Write("head");
  file.WriteLines(block, ends);
  file.Write(", ended");
  file.WriteLn();
  file.WriteLines(small, smallEnds);
  file.WriteLines(block, ends);
  file.Close();
  EXPECT_TRUE("head" + block + ", ended\r\n" + small + block == Get("blocks.txt"));
}

TEST_F(TextFileTest, WrittenTextReachesTheFileWhenTheOwnerGoesAway) {
  {
    TextFile file;
    file.Assign(Path("kept.txt"));
    file.Create();
    file.Write("line");
    file.WriteLn();
  }
  EXPECT_EQ("line\r\n", Get("kept.txt"));
}

// What a rule holds for a piece goes on past the storage lent for it, and reaches the file
// as written; once lent storage again, it writes there again.
TEST_F(TextFileTest, HeldOutputGrowsPastTheStorageLent) {
  char lent[8];
  HeldOutput held;
  held.Lend(lent, sizeof lent, 1);
  held.Write("0123456789");
  held.WriteLn();
  held.WriteBlanks(3);
  held.WriteEndedLine("row\n");
  held.Write("rest");
  EXPECT_EQ("0123456789\r\n   row\nrest", held.text());
  TextFile file;
  file.Assign(Path("held.txt"));
  file.Create();
  held.WriteTo(file);
  file.Close();
  EXPECT_EQ("0123456789\r\n   row\nrest", Get("held.txt"));
  held.Lend(lent, sizeof lent, 1);
  held.Write("abc");
  EXPECT_EQ("abc", held.text());
  EXPECT_EQ(lent, held.text().data());
}

// A FIFO whose reader never reads: a write beyond what the pipe holds cannot go on.
class BlockedWriteTest : public TextFileTest {
 protected:
  void SetUp() override {
    TextFileTest::SetUp();
    ASSERT_EQ(0, mkfifo(Path("out.fifo").c_str(), 0600));
    reader_ = open(Path("out.fifo").c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader_, 0);
  }
  void TearDown() override {
    stop_signals::SetStopCheck(nullptr);
    stop_signals::Clear();
    signal(SIGALRM, SIG_DFL);
    close(reader_);
  }

  // Everything the reader can take now.
  std::string Received() const {
    std::string all;
    char buffer[4096];
    for (ssize_t n; (n = read(reader_, buffer, sizeof buffer)) > 0;) {
      all.append(buffer, static_cast<std::size_t>(n));
    }
    return all;
  }

  // Writes text into the FIFO, written out on the way out with the clock given, while the
  // reader takes a page every `pause` milliseconds; gives back what the reader got.
  std::string WriteOutToASlowReader(const std::string& text, int pause, Clock now) {
    std::atomic<bool> reading{true};
    std::string taken;
    std::thread slowReader([&] {
      char buffer[4096];
      while (reading) {
        const ssize_t n = read(reader_, buffer, sizeof buffer);
        if (n > 0) taken.append(buffer, static_cast<std::size_t>(n));
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
      }
    });
    {
      TextFile file;
      file.SetClock(now);
      file.Assign(Path("out.fifo"));
      file.Create();
      file.Write(text);
    }
    reading = false;
    slowReader.join();
    return taken + Received();
  }

  int reader_ = -1;
};

struct Stopped {};  // thrown by the test's stop check where the console would end the program

class StoppingCheck : public stop_signals::StopCheck {
 public:
  void CheckStop() override {
    if (stop_signals::Pending() == stop_signals::Kind::kNone) return;
    stop_signals::BeginStop();
    throw Stopped{};
  }
};

TEST_F(BlockedWriteTest, AStopWhileTheWriteWaitsIsActedOn) {
  StoppingCheck check;
  stop_signals::SetStopCheck(&check);
  // Ctrl-C a fifth of a second into the wait, from a handler without SA_RESTART as the
  // terminal's is.
  struct sigaction action {};
  action.sa_handler = [](int) { stop_signals::Request(stop_signals::Kind::kBreak); };
  sigaction(SIGALRM, &action, nullptr);
  const itimerval soon{{0, 0}, {0, 200000}};
  setitimer(ITIMER_REAL, &soon, nullptr);
  {
    TextFile file;
    file.Assign(Path("out.fifo"));
    file.Create();
    EXPECT_THROW(for (;;) file.Write(std::string(4096, 'x')), Stopped);
  }  // the stop does not wait for the reader either
  const std::string received = Received();
  EXPECT_GE(received.size(), 4096u);
  EXPECT_EQ(std::string(received.size(), 'x'), received) << "what reached the reader stays";
}

// A pipe is given whole lines, of at most PIPE_BUF bytes at a time, which it takes whole or
// not at all: a stop while the reader takes nothing leaves no half line there.
TEST_F(BlockedWriteTest, AStopWhileTheReaderTakesNothingLeavesWholeLinesInThePipe) {
  StoppingCheck check;
  stop_signals::SetStopCheck(&check);
  struct sigaction action {};
  action.sa_handler = [](int) { stop_signals::Request(stop_signals::Kind::kTerminate, SIGTERM); };
  sigaction(SIGALRM, &action, nullptr);
  const itimerval soon{{0, 0}, {0, 200000}};
  setitimer(ITIMER_REAL, &soon, nullptr);
  const std::string line(98, 'x');  // 100 bytes with its line end, which 65536 does not divide
  {
    TextFile file;
    file.Assign(Path("out.fifo"));
    file.Create();
    EXPECT_THROW(
        for (;;) {
          file.Write(line);
          file.WriteLn();
        },
        Stopped);
  }
  const std::string received = Received();
  EXPECT_GT(received.size(), 4096u);
  EXPECT_EQ(0u, received.size() % 100) << received.size() << " bytes: half a line";
}

TEST_F(BlockedWriteTest, OnceTheProgramStopsALastWriteOutGivesUp) {
  stop_signals::BeginStop();
  {
    TextFile file;
    file.Assign(Path("out.fifo"));
    file.Create();
    file.Write(std::string(60000, 'y'));
    file.WriteLn();
    file.Write(std::string(60000, 'z'));
  }  // written out on the way out, as far as the pipe takes it
  const std::string received = Received();
  EXPECT_EQ(std::string(60000, 'y') + "\r\n", received.substr(0, 60002));
  EXPECT_LT(received.size(), 120002u);
}

TEST_F(BlockedWriteTest, OnceTheProgramStopsAReaderThatTakesALittleAtATimeCannotHoldItUp) {
  // The pipe full already, as when the stop came.
  const int filler = open(Path("out.fifo").c_str(), O_WRONLY | O_NONBLOCK);
  ASSERT_GE(filler, 0);
  const std::string page(4096, 'f');
  while (write(filler, page.data(), page.size()) > 0) {
  }
  close(filler);
  // A page every tenth of a second: each wait for room is short, but 60000 bytes would take
  // a second and a half.
  stop_signals::BeginStop();
  const std::string received = WriteOutToASlowReader(std::string(60000, 'y'), 100, SteadyNow);
  const auto ys = std::count(received.begin(), received.end(), 'y');
  EXPECT_GT(ys, 0) << "the reader got what it took";
  EXPECT_LT(ys, 60000) << "the last write-out went on for as long as the reader took a little";
}

// The clock passed in decides when a stopping write-out gives up: by one that stands still,
// never, however long the reader takes.
TEST_F(BlockedWriteTest, TheClockPassedInTimesTheLastWriteOut) {
  stop_signals::BeginStop();
  const std::string text(120000, 'y');  // some 30 pages: about a second at this reader's pace
  const Clock standingStill = [] { return std::chrono::steady_clock::time_point{}; };
  EXPECT_EQ(text, WriteOutToASlowReader(text, 30, standingStill));
}

// The screens' stop check, as far as a resumption goes: it shows the screen again.
class ResumptionCheck : public stop_signals::StopCheck {
 public:
  void CheckStop() override {
    if (stop_signals::TakeResumed()) shown = true;
  }
  std::atomic<bool> shown{false};
};

TEST_F(BlockedWriteTest, AResumptionWhileTheWriteWaitsIsShownAndTheWriteWaitsOn) {
  stop_signals::Install(stop_signals::FrontEnd::kScreens);
  ResumptionCheck check;
  stop_signals::SetStopCheck(&check);
  // SIGCONT a fifth of a second into the wait. The reader begins to read once the resumption
  // was shown, or after two seconds all the same, so that the test ends.
  signal(SIGALRM, [](int) { raise(SIGCONT); });
  const itimerval soon{{0, 0}, {0, 200000}};
  setitimer(ITIMER_REAL, &soon, nullptr);
  std::atomic<bool> done{false};
  bool shownFirst = false;
  std::string received;
  std::thread reader([&] {
    for (int i = 0; i < 200 && !check.shown; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    shownFirst = check.shown;
    while (!done) received += Received();
    received += Received();
  });
  const std::string text(200000, 'r');
  {
    TextFile file;
    file.Assign(Path("out.fifo"));
    file.Create();
    file.Write(text);
    file.Close();
  }
  done = true;
  reader.join();
  stop_signals::Remove();
  EXPECT_TRUE(shownFirst) << "the resumption was not shown while the write waited";
  EXPECT_EQ(text, received) << "the write went on after the resumption";
}

TEST(RunTimeErrorTest, Message) {
  EXPECT_EQ("Runtime error 002 at 0002:0001.", (RunTimeError{2, 2, 1}.Message()));
  EXPECT_EQ("Runtime error 106 at 0002:00AB.", (RunTimeError{106, 2, 0xAB}.Message()));
}

}  // namespace
