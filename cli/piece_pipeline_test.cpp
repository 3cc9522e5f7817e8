// The piece pipeline itself: what the threads that run the rule may take (no ending signal),
// and the ends that the jobs' tests reach only by chance of timing, on the recording file
// system: a failed read or a stop, with the reading on a thread of its own or on the caller's,
// a refused line in a piece that the threads finish after later ones, a refused line before a
// failed read, and a failed write while the reading goes on.
#include "cli/piece_pipeline.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "files/recording_file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"

namespace {

namespace recording = file_system::recording;
using recording::Operation;

PieceSettings Settings(int threads, std::size_t pieceBytes) {
  PieceSettings settings;
  settings.threads = threads;
  settings.pieceBytes = pieceBytes;
  return settings;
}

std::string LineOf(long number) { return "line " + std::to_string(number); }

// Lines 1 to count, each written as "line N" and its line end.
std::string Expected(long count) {
  std::string text;
  for (long n = 1; n <= count; ++n) text += LineOf(n) + "\r\n";
  return text;
}

class PiecePipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(scratch_.ok());
    output_.Assign("out.txt");
    output_.Create();
  }
  void TearDown() override { stop_signals::Clear(); }

  std::string Written() {
    if (output_.IsOpen()) output_.Close();
    return GetFile("out.txt");
  }

  CurrentScratchFolder scratch_;
  TextFile output_;
};

// Each line's output: its number.
JobEnd NumberRule(std::string_view, long number, HeldOutput& out) {
  out.Write(LineOf(number));
  out.WriteLn();
  return {};
}

// How many of the ending signals this thread takes.
int EndingSignalsOpen() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  int open = 0;
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGXFSZ}) {
    if (!sigismember(&mask, signal)) ++open;
  }
  return open;
}

TEST_F(PiecePipelineTest, TheRuleThreadsHoldTheEndingSignalsBack) {
  PutFile("in.txt", Expected(5000));
  TextFile input;
  input.Assign("in.txt");
  input.OpenRead();
  const std::thread::id reader = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  std::atomic<int> open{0};
  const PieceRule rule = [&](std::string_view line, long number, HeldOutput& out) {
    if (std::this_thread::get_id() != reader) {
      ++elsewhere;
      open += EndingSignalsOpen();
    }
    return NumberRule(line, number, out);
  };
  const JobEnd end = RunOnPieces(Settings(3, 64), input, {255, 1}, rule, output_);
  EXPECT_TRUE(end.done());
  EXPECT_GT(elsewhere.load(), 0) << "no piece ran on another thread";
  EXPECT_EQ(0, open.load());
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM)) << "the reading thread takes the signals again";
  EXPECT_EQ(Expected(5000), Written());
  input.Close();
}

// Input read as it stands: every line, with its number counted across the pieces, the last one
// without its line end too.
TEST_F(PiecePipelineTest, ReadsEveryLineWithItsNumber) {
  PutFile("in.txt", Expected(4000) + "line 4001");
  TextFile input;
  input.Assign("in.txt");
  input.OpenRead();
  std::atomic<long> lines{0};
  const PieceRule rule = [&](std::string_view line, long number, HeldOutput& out) {
    EXPECT_EQ(LineOf(number), line);
    ++lines;
    return NumberRule(line, number, out);
  };
  EXPECT_NO_THROW(RunOnPieces(Settings(3, 100), input, {255, 1}, rule, output_));
  EXPECT_EQ(4001, lines.load()) << "the last line, without its line end, is a line too";
  EXPECT_EQ(Expected(4001), Written());
  input.Close();
}

// The stop check of a job: a pending request ends it, as a terminating signal.
class JobStopCheck : public stop_signals::StopCheck {
 public:
  void CheckStop() override {
    if (stop_signals::Pending() == stop_signals::Kind::kNone) return;
    throw ProgramEnd{128 + SIGTERM, SIGTERM};
  }
};

// A regular file read aside, on the recording file system: the input's reads are its buffer
// loads, each of TextFile::kBufferSize bytes, so that what a read's failure or a stop before a
// read leaves to write is known.
class ReadingTest : public PiecePipelineTest {
 protected:
  static constexpr std::size_t kLoad = TextFile::kBufferSize;

  void SetUp() override {
    PiecePipelineTest::SetUp();
    stop_signals::SetStopCheck(&stopCheck_);
    Input(Expected(kLines));
  }
  void TearDown() override {
    if (input_.IsOpen()) input_.Close();
    stop_signals::SetStopCheck(nullptr);
    recording::Reset();
    PiecePipelineTest::TearDown();
  }

  // The input, opened, and the record started anew.
  void Input(const std::string& text) {
    if (input_.IsOpen()) input_.Close();
    text_ = text;
    PutFile("in.txt", text_);
    input_.Assign("in.txt");
    input_.OpenRead();
    recording::Reset();
  }

  // aside: the reading on a thread of its own, else on this one, taking turns with the writing.
  JobEnd Run(const PieceRule& rule = NumberRule, std::size_t pieceBytes = 4096, bool aside = true) {
    PieceSettings settings = Settings(3, pieceBytes);
    settings.readAside = aside;
    return RunOnPieces(settings, input_, {255, 1}, rule, output_);
  }

  // Every whole line of the input's first loads: a line whose CR came last in them is not
  // known to be whole yet.
  std::string WholeLinesOf(std::size_t loads) const {
    const std::string read = text_.substr(0, loads * kLoad);
    return read.substr(0, read.rfind("\r\n") + 2);
  }

  long Reads() const {
    long reads = 0;
    for (const recording::Call& call : recording::Record()) {
      if (call.operation == Operation::kRead) ++reads;
    }
    return reads;
  }

  // Some twenty loads.
  static constexpr long kLines = 120000;
  JobStopCheck stopCheck_;
  std::string text_;
  TextFile input_;
};

TEST_F(ReadingTest, TheReadingRunsOnAThreadOfItsOwnWithTheEndingSignalsHeldBack) {
  const std::thread::id caller = std::this_thread::get_id();
  std::vector<std::thread::id> readers;
  int open = 0;
  for (long n = 1; n <= 3; ++n) {
    // Under the record's lock, on the thread that reads.
    recording::BeforeCall(Operation::kRead, n, [&] {
      readers.push_back(std::this_thread::get_id());
      open += EndingSignalsOpen();
    });
  }
  EXPECT_TRUE(Run().done());
  ASSERT_EQ(3u, readers.size());
  for (const std::thread::id reader : readers) EXPECT_NE(caller, reader);
  EXPECT_EQ(0, open);
  EXPECT_EQ(6, EndingSignalsOpen()) << "the caller takes the signals again";
  EXPECT_EQ(text_, Written());
}

// The reading ends on a failed read or on a stop it acts on, on a thread of its own or on the
// caller's: every whole line read before is written, none after, and the end reaches the
// caller. (Once the stop is pending the rule's threads take no more pieces: those left run on
// the writing thread.)
TEST_F(ReadingTest, TheReadingsEndReachesTheCallerAfterEveryWholeLineBeforeIt) {
  const struct {
    const char* what;
    std::function<void()> arm;
    bool stop;
    std::size_t loadsTaken;
  } cases[] = {
      {"the third read fails", [] { recording::FailAt(Operation::kRead, 3); }, false, 2},
      {"a stop is requested during the third read",
       [] {
         recording::BeforeCall(Operation::kRead, 3, [] {
           stop_signals::Request(stop_signals::Kind::kTerminate, SIGTERM);
         });
       },
       true, 3},
  };
  for (const bool aside : {true, false}) {
    for (const auto& [what, arm, stop, loadsTaken] : cases) {
      SCOPED_TRACE(std::string(what) + (aside ? ", read aside" : ", read by the caller"));
      output_.Create();
      Input(text_);
      arm();
      if (stop) {
        EXPECT_THROW(Run(NumberRule, 4096, aside), ProgramEnd);
      } else {
        EXPECT_THROW(Run(NumberRule, 4096, aside), RunTimeError);
      }
      EXPECT_EQ(static_cast<long>(loadsTaken) + (stop ? 0 : 1), Reads()) << "no read after it";
      const std::string written = Written();
      EXPECT_EQ(WholeLinesOf(loadsTaken).size(), written.size());
      EXPECT_TRUE(WholeLinesOf(loadsTaken) == written);
      stop_signals::Clear();
    }
  }
}

// Several lines are refused, in pieces that the threads finish in any order: the first of them
// ends the job, after the output of every line before it and of none after, and the reading
// stops once the refusal is known.
TEST_F(ReadingTest, TheFirstRefusedLineEndsTheJob) {
  const PieceRule rule = [](std::string_view line, long number, HeldOutput& out) -> JobEnd {
    if (number == 1234 || number == 2345 || number == 4000) {
      return BadInput("refused " + std::to_string(number));
    }
    return NumberRule(line, number, out);
  };
  for (const bool aside : {true, false}) {
    SCOPED_TRACE(aside ? "read aside" : "read by the caller");
    output_.Create();
    Input(text_);
    const JobEnd end = Run(rule, 50, aside);
    EXPECT_EQ(kJobBadInput, end.status);
    EXPECT_EQ("refused 1234", end.message);
    EXPECT_EQ(Expected(1233), Written());
    EXPECT_LT(Reads(), static_cast<long>(text_.size() / kLoad)) << "the reading went on";
  }
}

// A line refused before a read that fails: the refusal ends the job, as it came first. The
// rule holds the refused line until the reading has begun its last load, so that the reading
// fails before the refusal is written.
TEST_F(ReadingTest, ALineRefusedBeforeAFailedReadEndsTheJob) {
  // Pieces of 16 KiB, then 32 and 64: the second load, and the failed third read, are taken
  // into the third piece, with no piece handed over meanwhile.
  Input(Expected(8000));
  ASSERT_GT(text_.size(), kLoad);
  ASSERT_LT(text_.size(), 112 * 1024);
  std::mutex mutex;
  std::condition_variable reached;
  bool lastLoad = false;
  recording::BeforeCall(Operation::kRead, 2, [&] {
    const std::lock_guard<std::mutex> lock(mutex);
    lastLoad = true;
    reached.notify_all();
  });
  recording::FailAt(Operation::kRead, 3);
  const PieceRule rule = [&](std::string_view line, long number, HeldOutput& out) -> JobEnd {
    if (number != 30) return NumberRule(line, number, out);
    std::unique_lock<std::mutex> lock(mutex);
    // Bounded, so that a change of the pieces' sizes cannot hang the test.
    reached.wait_for(lock, std::chrono::seconds(10), [&] { return lastLoad; });
    return BadInput("refused 30");
  };
  JobEnd end;
  EXPECT_NO_THROW(end = Run(rule, kPieceBytes));
  EXPECT_EQ(3, Reads()) << "the reading went on to its failed read";
  EXPECT_EQ("refused 30", end.message);
  EXPECT_EQ(Expected(29), Written());
}

// A write that fails while the reading goes on: the write's failure reaches the caller, and
// the reading has stopped, long before the input's end.
TEST_F(ReadingTest, AFailedWriteEndsTheReading) {
  recording::FailAt(Operation::kWrite, 1);
  EXPECT_THROW(Run(), RunTimeError);
  const long reads = Reads();
  EXPECT_LT(reads, static_cast<long>(text_.size() / kLoad)) << "the reading went on";
  // Nothing reads any more: the input can go.
  input_.Close();
  EXPECT_EQ(reads, Reads());
}

}  // namespace
