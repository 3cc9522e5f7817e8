// The one table of stop signals as each front end reads it: which signals become a request to
// end and as what, which only note something, which the write reports, and which a program
// started with them ignored keeps ignoring; and the job's temporary file that a crash or the
// safety net removes.
#include "stop/stop_signals.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <string>
#include <system_error>
#include <utility>

namespace {

using stop_signals::FrontEnd;
using stop_signals::Kind;

class StopSignalsTest : public ::testing::Test {
 protected:
  void TearDown() override {
    stop_signals::Remove();
    stop_signals::Clear();
  }

  // What raising the signal leaves: the request and its signal.
  static std::pair<Kind, int> After(int signal_number) {
    stop_signals::Clear();
    std::raise(signal_number);
    const auto left = std::make_pair(stop_signals::Pending(), stop_signals::PendingSignal());
    stop_signals::Clear();
    return left;
  }
};

struct Case {
  int signal_number;
  Kind screens;  // the request the signal leaves in the screens
  Kind job;      // and in a job, which always ends as the signal itself
};

TEST_F(StopSignalsTest, EachFrontEndReadsTheOneTable) {
  const Case cases[] = {
      {SIGINT, Kind::kBreak, Kind::kTerminate},
      {SIGHUP, Kind::kHangUp, Kind::kHangUp},
      {SIGTERM, Kind::kTerminate, Kind::kTerminate},
      {SIGQUIT, Kind::kTerminate, Kind::kTerminate},
      {SIGUSR2, Kind::kTerminate, Kind::kTerminate},
      {SIGALRM, Kind::kTerminate, Kind::kTerminate},
      {SIGRTMIN, Kind::kTerminate, Kind::kTerminate},
      {SIGRTMAX, Kind::kTerminate, Kind::kTerminate},
      {SIGPIPE, Kind::kNone, Kind::kTerminate},
      {SIGXFSZ, Kind::kNone, Kind::kNone},
      {SIGWINCH, Kind::kNone, Kind::kNone},
  };
  for (const FrontEnd frontEnd : {FrontEnd::kScreens, FrontEnd::kJob}) {
    stop_signals::Install(frontEnd);
    for (const Case& c : cases) {
      const bool job = frontEnd == FrontEnd::kJob;
      const Kind expected = job ? c.job : c.screens;
      // A break in the screens is theirs to end (with 255), whatever the signal.
      const int signal_number =
          expected == Kind::kNone || (!job && expected == Kind::kBreak) ? 0 : c.signal_number;
      EXPECT_EQ(std::make_pair(expected, signal_number), After(c.signal_number))
          << sigabbrev_np(c.signal_number) << (job ? " in a job" : " in the screens");
    }
    stop_signals::Remove();
  }
}

TEST_F(StopSignalsTest, AResizeAndAResumptionAreNoted) {
  stop_signals::Install(FrontEnd::kScreens);
  const unsigned before = stop_signals::Noticed();
  std::raise(SIGWINCH);
  std::raise(SIGCONT);
  EXPECT_EQ(before + 2, stop_signals::Noticed());
  EXPECT_TRUE(stop_signals::TakeResized());
  EXPECT_TRUE(stop_signals::TakeResumed());
  EXPECT_FALSE(stop_signals::TakeResumed());
}

TEST_F(StopSignalsTest, ASignalIgnoredAtTheStartStaysIgnoredButCtrlCInTheScreens) {
  struct sigaction ignore {
  }, previous[2];
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &previous[0]);
  sigaction(SIGTERM, &ignore, &previous[1]);
  stop_signals::Install(FrontEnd::kJob);
  EXPECT_EQ(std::make_pair(Kind::kNone, 0), After(SIGINT));
  EXPECT_EQ(std::make_pair(Kind::kNone, 0), After(SIGTERM));
  stop_signals::Remove();
  stop_signals::Install(FrontEnd::kScreens);
  EXPECT_EQ(std::make_pair(Kind::kBreak, 0), After(SIGINT));
  EXPECT_EQ(std::make_pair(Kind::kNone, 0), After(SIGTERM));
  stop_signals::Remove();
  sigaction(SIGINT, &previous[0], nullptr);
  sigaction(SIGTERM, &previous[1], nullptr);
}

// A job's temporary file when the process ends without a stop check: made, armed (or armed
// and then kept) in a child, which then dies in `end`; gives back how the child ended and
// whether the file is still there.
template <typename End>
std::pair<int, bool> TemporaryFileAfter(bool keep, End end) {
  std::string path = testing::TempDir() + "zem56-stop-signals-XXXXXX";
  const int fd = mkstemp(path.data());
  EXPECT_GE(fd, 0);
  close(fd);
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    stop_signals::Install(FrontEnd::kJob);
    if (!stop_signals::ArmRemovalOnSignal(AT_FDCWD, path)) _exit(100);
    if (keep) stop_signals::DisarmRemovalOnSignal();
    end();
    _exit(101);
  }
  int status = 0;
  waitpid(child, &status, 0);
  const bool there = access(path.c_str(), F_OK) == 0;
  unlink(path.c_str());
  return {status, there};
}

TEST(StopSignalsEndTest, ACrashRemovesTheTemporaryFileUnlessItIsKept) {
  for (const bool keep : {false, true}) {
    const auto [status, there] = TemporaryFileAfter(keep, [] { std::abort(); });
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << status;
    EXPECT_EQ(keep, there) << (keep ? "kept" : "armed");
  }
}

TEST(StopSignalsEndTest, TheSafetyNetRemovesTheTemporaryFileOfAJobThatNeverLooks) {
  const auto [status, there] = TemporaryFileAfter(false, [] {
    std::raise(SIGTERM);
    for (;;) pause();  // never comes to a stop check
  });
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + SIGTERM) << status;
  EXPECT_FALSE(there);
}

// Started without standard input and output, the wake-up pipe takes their places and is moved
// off them; where no place is free for it, the start fails with the move's own error, not one
// of a call on the failed copy.
TEST(StopSignalsEndTest, AWakePipeThatCannotLeaveTheStandardStreamsFailsWithItsCause) {
  const pid_t child = fork();
  if (child == 0) {
    // Descriptors 0 and 1 free, 2 and 3 taken, and none beyond 3 allowed.
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    if (dup2(STDERR_FILENO, 3) != 3) _exit(100);
    close(STDIN_FILENO);
    close(STDOUT_FILENO);
    const rlimit four{4, 4};
    if (setrlimit(RLIMIT_NOFILE, &four) != 0) _exit(101);
    try {
      stop_signals::Install(FrontEnd::kJob);
    } catch (const std::system_error& error) {
      _exit(error.code().value() == EMFILE ? 0 : 102);
    }
    _exit(103);
  }
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(0, WEXITSTATUS(status)) << "102: another error than EMFILE; 103: no failure";
}

}  // namespace
