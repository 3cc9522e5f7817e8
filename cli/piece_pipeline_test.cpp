// The piece pipeline itself: what the threads that run the rule may take (no ending signal),
// and the ends that the jobs' tests reach only by chance of timing: a stop that comes while
// pieces wait for a thread, and a refused line in a piece that the threads finish before an
// earlier one.
#include "cli/piece_pipeline.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <string>
#include <thread>

#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"

namespace {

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

TEST_F(PiecePipelineTest, TheRuleThreadsHoldTheEndingSignalsBack) {
  const std::thread::id reader = std::this_thread::get_id();
  std::atomic<int> elsewhere{0};
  std::atomic<int> open{0};
  const PieceRule rule = [&](std::string_view line, long number, HeldOutput& out) {
    if (std::this_thread::get_id() != reader) {
      ++elsewhere;
      sigset_t mask;
      pthread_sigmask(SIG_SETMASK, nullptr, &mask);
      for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGPIPE, SIGALRM, SIGXFSZ}) {
        if (!sigismember(&mask, signal)) ++open;
      }
    }
    return NumberRule(line, number, out);
  };
  const JobEnd end = RunOnPieces(
      Settings(3, 64),
      [](const TakeLine& take) {
        for (long n = 1; n <= 5000; ++n) take("some text of a line", n);
      },
      rule, output_);
  EXPECT_TRUE(end.done());
  EXPECT_GT(elsewhere.load(), 0) << "no piece ran on another thread";
  EXPECT_EQ(0, open.load());
  sigset_t mine;
  pthread_sigmask(SIG_SETMASK, nullptr, &mine);
  EXPECT_FALSE(sigismember(&mine, SIGTERM)) << "the reading thread takes the signals again";
  EXPECT_EQ(Expected(5000), Written());
}

// A stop request comes while pieces wait: the threads take no more, the reading thread runs
// them itself, and every line taken is written, in order, before the stop goes on.
TEST_F(PiecePipelineTest, AStopWritesEveryLineTakenWhole) {
  for (const int threads : {1, 2, 4}) {
    SCOPED_TRACE(threads);
    output_.Create();
    const auto feed = [](const TakeLine& take) {
      for (long n = 1; n <= 3000; ++n) {
        take("text", n);
        if (n == 2000) stop_signals::Request(stop_signals::Kind::kTerminate, SIGTERM);
      }
      // The reading's stop check acts on the request.
      throw ProgramEnd{128 + SIGTERM, SIGTERM};
    };
    EXPECT_THROW(RunOnPieces(Settings(threads, 40), feed, NumberRule, output_), ProgramEnd);
    EXPECT_EQ(Expected(3000), Written());
    stop_signals::Clear();
  }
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

// Several lines are refused, in pieces that the threads finish in any order: the first of them
// ends the job, after the output of every line before it and of none after.
TEST_F(PiecePipelineTest, TheFirstRefusedLineEndsTheJob) {
  const PieceRule rule = [](std::string_view line, long number, HeldOutput& out) -> JobEnd {
    if (number == 1234 || number == 2345 || number == 4000) {
      return BadInput("refused " + std::to_string(number));
    }
    return NumberRule(line, number, out);
  };
  long taken = 0;
  const JobEnd end = RunOnPieces(
      Settings(4, 50),
      [&](const TakeLine& take) {
        for (long n = 1; n <= 5000 && take("text", n); ++n) taken = n;
      },
      rule, output_);
  EXPECT_EQ(kJobBadInput, end.status);
  EXPECT_EQ("refused 1234", end.message);
  EXPECT_EQ(Expected(1233), Written());
  EXPECT_LT(taken, 5000) << "the reading stops once the refusal is known";
}

}  // namespace
