// Tests of the terminal backend, run on a pseudo-terminal whose other side plays the user and
// the screen.
#include "console/terminal.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "text/text_file.h"

namespace {

// A pseudo-terminal: the backend runs on its terminal side; the test types on the other side
// and reads what the backend painted.
class TerminalBackendTest : public ::testing::Test {
 protected:
  // Every step needs the one before: the terminal side cannot be opened until grantpt and unlockpt
  // have run on the other side. O_NOCTTY keeps the pseudo-terminal from becoming the test
  // process's controlling terminal.
  void SetUp() override {
    master_ = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master_, 0);
    ASSERT_EQ(0, grantpt(master_));
    ASSERT_EQ(0, unlockpt(master_));
    terminal_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal_, 0);
    // ReadUntil polls for a bounded time and then reads whatever there is; a blocking read would
    // hang there when the backend has written nothing, and the deadline would never be looked at.
    ASSERT_EQ(0, fcntl(master_, F_SETFL, O_NONBLOCK));
    SetSize(80, 25);
    // Taken before a backend exists, so these are the settings ExpectOriginalSettings must find
    // again after a restore or a crash.
    ASSERT_EQ(0, tcgetattr(terminal_, &original_));
    // As the program's main installs them before it makes its terminal backend.
    stop_signals::Install(stop_signals::FrontEnd::kScreens);
  }

  // The backend is a local of each test body and is gone by now. Clear drops a request that a test
  // left pending, such as the SIGINT of ASignalWakesTheWait, so that the next test starts with
  // none.
  void TearDown() override {
    stop_signals::Remove();
    stop_signals::Clear();
    if (master_ >= 0) close(master_);
    close(terminal_);
  }

  // Changes only the size the kernel reports. The terminal is not this process's controlling
  // terminal, so no SIGWINCH follows by itself: a test raises it afterwards to make the backend
  // ask for the size again.
  void SetSize(int columns, int rows) {
    winsize size{};
    size.ws_col = static_cast<unsigned short>(columns);
    size.ws_row = static_cast<unsigned short>(rows);
    ASSERT_EQ(0, ioctl(master_, TIOCSWINSZ, &size));
  }

  void Type(const std::string& bytes) {
    ASSERT_EQ(static_cast<ssize_t>(bytes.size()), write(master_, bytes.data(), bytes.size()));
  }

  // Waits until `count` typed bytes wait on the terminal side, unread.
  void WaitQueued(int count) {
    // Typed bytes may reach the terminal side a little later than the write returns. Without this
    // wait the backend could look for waiting input too early, and a test would mix up keys typed
    // before a resize with those typed after it.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int queued = 0;
    while (ioctl(terminal_, FIONREAD, &queued) == 0 && queued < count) {
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << queued << " bytes queued";
      // With no descriptors, poll is just a sleep of 5 ms.
      poll(nullptr, 0, 5);
    }
    ASSERT_EQ(count, queued);
  }

  // What the backend wrote since the last call, read until `marker` has come (or a few
  // seconds have passed, which fails the test that looks for it).
  std::string ReadUntil(const std::string& marker) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    for (;;) {
      const std::size_t found = pending_.find(marker);
      if (found != std::string::npos) {
        std::string out = pending_.substr(0, found + marker.size());
        // Bytes after the marker stay in pending_ for the next call, since one read may bring the
        // end of one frame and the start of another.
        pending_.erase(0, found + marker.size());
        return out;
      }
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "no " << testing::PrintToString(marker) << " in "
                      << testing::PrintToString(pending_);
        return std::string();
      }
      pollfd in{master_, POLLIN, 0};
      poll(&in, 1, 50);
      char buffer[4096];
      const ssize_t n = read(master_, buffer, sizeof buffer);
      if (n > 0) pending_.append(buffer, static_cast<std::size_t>(n));
    }
  }

  void ExpectOriginalSettings() {
    termios now{};
    ASSERT_EQ(0, tcgetattr(terminal_, &now));
    // Compared field by field, so that padding inside termios cannot make equal settings look
    // different.
    EXPECT_EQ(original_.c_iflag, now.c_iflag);
    EXPECT_EQ(original_.c_oflag, now.c_oflag);
    EXPECT_EQ(original_.c_cflag, now.c_cflag);
    EXPECT_EQ(original_.c_lflag, now.c_lflag);
    for (int i = 0; i < NCCS; ++i) EXPECT_EQ(original_.c_cc[i], now.c_cc[i]) << "c_cc " << i;
  }

  int master_ = -1;
  int terminal_ = -1;
  termios original_{};
  std::string pending_;
};

TEST_F(TerminalBackendTest, RawModeWhileRunningAndTheTerminalGivenBackAtTheEnd) {
  Screen screen;
  {
    TerminalBackend backend(terminal_, terminal_, true);
    termios now{};
    ASSERT_EQ(0, tcgetattr(terminal_, &now));
    EXPECT_EQ(0u, now.c_lflag & (ICANON | ECHO));
    // ISIG stays on, so Ctrl-C (byte 3) arrives as a signal and not as a key.
    EXPECT_NE(0u, now.c_lflag & ISIG);
    EXPECT_EQ(3, now.c_cc[VINTR]);
    EXPECT_EQ(0u, now.c_iflag & (IXON | ICRNL));
    // The constructor checks for another backend before it touches the terminal, so the refused
    // one leaves the first working.
    EXPECT_THROW(TerminalBackend(terminal_, terminal_, true), std::logic_error);

    screen.GotoXY(1, 13);
    screen.Write("Bye");
    // The destructor at the end of the block calls Finish again, which finds active_ false and
    // writes nothing more. The settings are therefore checked both here and after the block.
    backend.Restore(screen);
    ExpectOriginalSettings();
  }
  const std::string out = ReadUntil("\x1b[0m\x1b[?7h\x1b[?25h");
  EXPECT_EQ(0u, out.find("\x1b[?7l")) << "autowrap goes off first";
  EXPECT_EQ(std::string::npos, out.find("\x1b[?1049h")) << "no alternate screen";
  EXPECT_NE(std::string::npos, out.find("\x1b[2J"));
  // The text, then the cursor after it on row 13, where the shell's prompt will appear.
  EXPECT_NE(std::string::npos, out.find("\x1b[13HBye\x1b[0m\x1b[?7h\x1b[?25h"));
  ExpectOriginalSettings();
}

TEST_F(TerminalBackendTest, KeysArePaintedScreenThenDecodedKeys) {
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  screen.Write("Menu");
  // Four keys in 12 bytes: Up, x, Down with a modifier, and é as two UTF-8 bytes. WaitKey queues
  // what it decodes and hands out one key a call; é comes as the single code 130, its place in
  // code page 437.
  Type("\x1b[Ax\x1b[1;5B\xc3\xa9");
  const KeyEvent up = backend.WaitKey(screen);
  EXPECT_EQ(0, up.code);
  EXPECT_EQ(72, up.scan);
  EXPECT_EQ('x', backend.WaitKey(screen).code);
  EXPECT_EQ(80, backend.WaitKey(screen).scan);
  EXPECT_EQ(130, backend.WaitKey(screen).code);
  ReadUntil("Menu");

  Type("\x1b");  // a lone Esc comes once the time-out has passed
  EXPECT_EQ(27, backend.WaitKey(screen).code);
}

TEST_F(TerminalBackendTest, ASignalWakesTheWait) {
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  // raise returns only after the handler has run, so the request is already pending when WaitKey
  // begins. It paints once, sees the request and gives back an empty key.
  std::raise(SIGINT);
  const KeyEvent none = backend.WaitKey(screen);
  EXPECT_EQ(0, none.code);
  EXPECT_EQ(0, none.scan);
  EXPECT_EQ(stop_signals::Kind::kBreak, stop_signals::Pending());
}

TEST_F(TerminalBackendTest, TooSmallShowsANoticeAndDropsTheKeysTypedMeanwhile) {
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  screen.Write("Grid");
  backend.Show(screen, true);
  ReadUntil("Grid");

  Type("a");  // typed before the window shrinks: kept
  WaitQueued(1);
  SetSize(60, 20);
  std::raise(SIGWINCH);
  screen.Write(" changed");
  // Show handles the resize first: QuerySize finds the window newly too small, reads the waiting
  // "a" into the key queue, and writes the notice. Show then returns before painting, so "
  // changed" stays unseen.
  backend.Show(screen, true);
  EXPECT_EQ(std::string::npos, ReadUntil("enlarge the window.").find("changed"));

  Type("q\x1b[B\r");
  // One byte for q, three for Down and one for Enter; the "a" has been read already and no longer
  // counts.
  WaitQueued(5);
  SetSize(100, 30);
  std::raise(SIGWINCH);
  // This call sees the window large again, discards the five waiting bytes, paints the grid and
  // only then takes "a" from the queue.
  EXPECT_EQ('a', backend.WaitKey(screen).code);
  const std::string repaint = ReadUntil("Grid changed");
  EXPECT_NE(std::string::npos, repaint.find("\x1b[2J")) << "the whole grid comes back";
  Type("z");
  EXPECT_EQ('z', backend.WaitKey(screen).code) << "the keys typed at the notice are gone";
}

TEST_F(TerminalBackendTest, AnEndWhileTooSmallLeavesTheNoticeAndPaintsNothing) {
  Screen screen;
  screen.Write("Grid");
  {
    TerminalBackend backend(terminal_, terminal_, true);
    backend.Show(screen, true);
    ReadUntil("Grid");
    SetSize(60, 20);
    std::raise(SIGWINCH);
    backend.Show(screen, true);
    ReadUntil("enlarge the window.");
    screen.Write(" hidden");
    backend.Restore(screen);
  }
  const std::string end = ReadUntil("\x1b[0m\x1b[?7h\x1b[?25h");
  // An exact comparison works because the read before stopped at the very end of the notice. The
  // line end replaces the last paint, so " hidden" never appears.
  EXPECT_EQ("\r\n\x1b[0m\x1b[?7h\x1b[?25h", end);
  ExpectOriginalSettings();
}

TEST_F(TerminalBackendTest, CtrlLRepaintsTheWholeScreenAndIsStillAKey) {
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  screen.Write("Menu");
  backend.Show(screen, true);
  ReadUntil("Menu");
  Type("\x0c");
  // Queuing the key invalidates the painter, and WaitKey goes round its loop to paint once more
  // before it returns the key. The repaint has thus been written by the time the code is checked.
  EXPECT_EQ(12, backend.WaitKey(screen).code);
  const std::string repaint = ReadUntil("Menu");
  EXPECT_NE(std::string::npos, repaint.find("\x1b[2J"));
}

// A clear of the screen repaints the terminal whole only when an output file that is the
// terminal itself (by device and inode, whatever its name) wrote over what was painted.
TEST_F(TerminalBackendTest, AClearRepaintsWholeOnlyAfterAnOutputFileThatIsTheTerminal) {
  const std::string other = testing::TempDir() + "own_terminal_other.txt";
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  screen.Write("Menu");
  backend.Show(screen, true);
  ReadUntil("Menu");

  const auto writeFile = [](const std::string& name) {
    TextFile file;
    file.AssignSystemPath(name);
    file.Create();
    file.Write("FOREIGN");
    file.WriteLn();
    file.Close();
  };
  writeFile(other);
  screen.Clear();
  screen.Write("Menu 2");
  backend.Show(screen, true);
  EXPECT_EQ(std::string::npos, ReadUntil("2").find("\x1b[2J")) << "another file";

  writeFile(ptsname(master_));
  // Takes the file's own output out of the way, so that the next search looks at what the backend
  // wrote after it.
  ReadUntil("FOREIGN");
  screen.Clear();
  screen.Write("Menu 3");
  backend.Show(screen, true);
  EXPECT_NE(std::string::npos, ReadUntil("Menu 3").find("\x1b[2J")) << "the terminal itself";

  screen.Clear();
  screen.Write("Menu 4");
  backend.Show(screen, true);
  // The marker is the digit alone, as a paint by difference need not send "Menu" again.
  EXPECT_EQ(std::string::npos, ReadUntil("4").find("\x1b[2J")) << "once only";
  std::remove(other.c_str());
}

TEST_F(TerminalBackendTest, EverySignalThatEndsAProcessBecomesARequestToEnd) {
  TerminalBackend backend(terminal_, terminal_, true);
  // SIGALRM too: the safety net's own alarm comes from the kernel, this one from a process.
  for (const int signal : {SIGQUIT, SIGUSR1, SIGPROF, SIGXCPU, SIGALRM, SIGRTMIN, SIGRTMAX}) {
    std::raise(signal);
    EXPECT_EQ(stop_signals::Kind::kTerminate, stop_signals::Pending()) << signal;
    EXPECT_EQ(signal, stop_signals::PendingSignal());
    // Each signal is judged by itself: without this, a request left from the one before could
    // satisfy or spoil the next check.
    stop_signals::Clear();
  }
  // Write faults do nothing: the write reports them.
  std::raise(SIGPIPE);
  std::raise(SIGXFSZ);
  EXPECT_EQ(stop_signals::Kind::kNone, stop_signals::Pending());
}

TEST_F(TerminalBackendTest, ProgramsStartedMeanwhileGetTheDefaultHandling) {
  TerminalBackend backend(terminal_, terminal_, true);
  for (const int signal : {SIGPIPE, SIGXFSZ, SIGUSR1, SIGINT}) {
    const pid_t child = fork();
    if (child == 0) {
      // The shell sends the signal to itself. An exec resets caught signals to their default but
      // leaves ignored ones ignored; were the signal ignored, the shell would reach exit 0 and the
      // check below would fail.
      const std::string command = "kill -" + std::to_string(signal) + " $$; exit 0";
      execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    ASSERT_EQ(child, waitpid(child, &status, 0));
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
  }
}

TEST_F(TerminalBackendTest, TheTerminalGoingAwayEndsTheProgram) {
  TerminalBackend backend(terminal_, terminal_, true);
  Screen screen;
  close(master_);
  // Keeps TearDown from closing a descriptor number that is no longer the test's own.
  master_ = -1;
  try {
    backend.WaitKey(screen);
    ADD_FAILURE() << "no ProgramEnd";
  } catch (const ProgramEnd& end) {
    // 129 is 128 + 1, the status a shell reports for a death by SIGHUP. WaitKey throws it whether
    // a paint is refused or the input has ended. The backend's destructor still runs afterwards
    // and ignores its own failed write.
    EXPECT_EQ(129, end.status);
    EXPECT_EQ(0, end.signal);
  }
}

// Runs `body` with a backend in a child process and gives back how the child ended.
template <typename Body>
int InChild(int terminal, Body body) {
  // The caller must have no backend of its own: the child inherits the mark that one exists, and
  // its constructor would throw.
  const pid_t child = fork();
  if (child == 0) {
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    TerminalBackend backend(terminal, terminal, true);
    body();
    // Leaves without running the backend's destructor or the test framework's exit code. A body
    // that returns gives status 0, which the callers take for a failure.
    _exit(0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

TEST_F(TerminalBackendTest, ACrashRestoresTheTerminalAndStillKillsTheProcess) {
  const int status = InChild(terminal_, [] { std::abort(); });
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(SIGABRT, WTERMSIG(status));
  // The leading CAN byte tells the signal handler's reset from the one an ordinary Restore writes.
  ReadUntil("\x18\x1b[0m\x1b[?7h\x1b[?25h\r\n");
  ExpectOriginalSettings();
}

TEST_F(TerminalBackendTest, TerminationThatNoStopCheckSeesEndsAfterTheSafetyNetDelay) {
  const int status = InChild(terminal_, [] {
    std::raise(SIGTERM);
    // pause returns after each handled signal, hence the loop; only the safety net can end this
    // child.
    for (;;) pause();  // never looks for a stop
  });
  ASSERT_TRUE(WIFEXITED(status));
  // With SIGTERM as 15 this is 143, and an ordinary exit, not a death by signal. waitpid has
  // already sat out the delay, so the read below need not allow for it.
  EXPECT_EQ(128 + SIGTERM, WEXITSTATUS(status));
  ReadUntil("\x18\x1b[0m\x1b[?7h\x1b[?25h\r\n");
  ExpectOriginalSettings();
}

}  // namespace
