// A job's output file, written whole through its temporary file: the one opening of the
// temporary file, names at the folder's limit, what may not be written through, the folder
// moved meanwhile, a folder swapped for a link as it is opened, a stop before the rename, the
// permissions handed over, and the blocks a long output takes ahead of its writes.
#include "cli/atomic_output.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "files/recording_file_system.h"
#include "stop/run_time_error.h"
#include "stop/stop_signals.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"
#include "text/text_file.h"

namespace {

namespace recording = file_system::recording;
using recording::Call;
using recording::Operation;

std::set<std::string> FolderNames(const std::string& folder = ".") {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

// Writes the line "new" to path when written, and expects the opening to be refused as
// "Permission denied", status 1, otherwise.
void WritesNewOrIsDenied(const std::string& path, bool written) {
  AtomicOutput output;
  const JobEnd opened = output.Open(path);
  if (written) {
    ASSERT_TRUE(opened.done()) << opened.message;
    output.file().Write("new");
    output.file().WriteLn();
    ASSERT_TRUE(output.Commit().done());
  } else {
    EXPECT_EQ(1, opened.status);
    EXPECT_NE(std::string::npos, opened.message.find("Permission denied")) << opened.message;
  }
}

// Any legal name takes a temporary name that fits beside it, also one so long that its own
// suffix would not; a name of many-byte characters is cut at a character's start.
TEST(AtomicOutputTest, EveryLegalNameIsWrittenWhole) {
  const std::string eAcute = "\xc3\xa9";
  struct Case {
    const char* what;
    std::string name;
  };
  const Case cases[] = {
      {"a short name", "out.asc"},
      {"room for the suffix just left", std::string(NAME_MAX - 13, 'a')},
      {"one byte too long for the suffix", std::string(NAME_MAX - 12, 'b')},
      {"the longest name", std::string(NAME_MAX, 'c')},
      {"two-byte characters", "d" +
                                  [&] {
                                    std::string name;
                                    while (name.size() + 2 <= NAME_MAX - 1) name += eAcute;
                                    return name;
                                  }()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CurrentScratchFolder scratch;
    ASSERT_TRUE(scratch.ok());
    ASSERT_LE(c.name.size(), static_cast<std::size_t>(NAME_MAX));
    PutFile(c.name, "old\r\n");
    AtomicOutput output;
    const JobEnd opened = output.Open(c.name);
    ASSERT_TRUE(opened.done()) << opened.message;
    output.file().Write("new");
    output.file().WriteLn();
    const JobEnd committed = output.Commit();
    ASSERT_TRUE(committed.done()) << committed.message;
    EXPECT_EQ("new\r\n", GetFile(c.name));
    EXPECT_EQ(std::set<std::string>{c.name}, FolderNames()) << "no temporary file left";
  }
}

// A link planted at the temporary file's name between its making and its writing must not
// be written through: the file is written through the descriptor that made it, never opened
// by name, and its mode is set through that descriptor too.
TEST(AtomicOutputTest, TheTemporaryFileIsOpenedOnceWhenItIsMade) {
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  PutFile("out.asc", "old\r\n");
  recording::Reset();
  AtomicOutput output;
  ASSERT_TRUE(output.Open("out.asc").done());
  for (int i = 0; i < 10000; ++i) {
    output.file().Write("a line of the output");
    output.file().WriteLn();
  }
  ASSERT_TRUE(output.Commit().done());

  std::vector<Call> made;
  long writes = 0;
  for (const Call& call : recording::Record()) {
    if (call.operation == Operation::kMakeTemporary) made.push_back(call);
  }
  ASSERT_EQ(1u, made.size());
  const Call& temporary = made[0];
  ASSERT_GE(temporary.fd, 0);
  for (const Call& call : recording::Record()) {
    if (call.operation == Operation::kOpen) {
      EXPECT_NE(temporary.path, call.path) << "the temporary file opened by name";
    }
    if (call.operation == Operation::kWrite) {
      EXPECT_EQ(temporary.fd, call.fd);
      ++writes;
    }
    if (call.operation == Operation::kChangeMode) {
      EXPECT_EQ(temporary.fd, call.fd);
    }
    if (call.operation == Operation::kRename) {
      EXPECT_EQ(temporary.path, call.path);
    }
  }
  EXPECT_GT(writes, 1) << "several buffer loads";
  EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames());
}

// A long output takes its blocks ahead through its temporary file, and gives back those past
// its end before the rename, also when the file system failed the reservation part-way (and
// may have taken some of the blocks all the same); the output is whole either way.
TEST(AtomicOutputTest, TheBlocksTakenAheadGoBackBeforeTheRename) {
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  const std::string line = "a line of the output, some forty characters";
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "the reservation fails" : "the reservation is made");
    recording::Reset();
    if (fails) recording::FailAt(Operation::kReserve, 1);
    AtomicOutput output;
    ASSERT_TRUE(output.Open("out.asc").done());
    if (!output.file().reservingAhead()) GTEST_SKIP() << "no blocks are taken ahead here";
    std::string expected;
    while (expected.size() < TextFile::kReserveFrom + TextFile::kBufferSize) {
      output.file().Write(line);
      output.file().WriteLn();
      expected += line + "\r\n";
    }
    ASSERT_TRUE(output.Commit().done());
    EXPECT_TRUE(expected == GetFile("out.asc"));

    int temporary = -1;
    long reserves = 0;
    bool givenBack = false;
    for (const Call& call : recording::Record()) {
      if (call.operation == Operation::kMakeTemporary) temporary = call.fd;
      if (call.operation == Operation::kReserve) {
        EXPECT_EQ(temporary, call.fd);
        ++reserves;
      }
      if (call.operation == Operation::kTruncate) {
        EXPECT_EQ(temporary, call.fd);
        givenBack = true;
      }
      if (call.operation == Operation::kRename) {
        EXPECT_TRUE(givenBack) << "the blocks past the end go back before the rename";
      }
    }
    EXPECT_EQ(1, reserves) << "one reservation; none after a failed one";
    struct stat info {};
    ASSERT_EQ(0, ::stat("out.asc", &info));
    EXPECT_LT(static_cast<std::uint64_t>(info.st_blocks) * 512, expected.size() + 64 * 1024);
  }
}

// A scratch folder as the current one, holding "shared", a folder everyone may write to and
// only owners may delete from (as /tmp). Giving a file there to another user takes the
// superuser.
class SharedFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes the superuser";
    ASSERT_TRUE(scratch_.ok());
    ASSERT_EQ(0, ::mkdir("shared", 01777));
    ASSERT_EQ(0, ::chmod("shared", 01777));  // past the umask
  }

  const CurrentScratchFolder scratch_;
};

// What another user planted in a folder everyone may write to (as /tmp) is not written: a link
// to anything, as the kernel refuses to follow it on an open, and a named pipe, whose reader
// would get the output. The user's own are written, the folder owner's too.
TEST_F(SharedFolderTest, NothingIsWrittenThroughWhatAnotherUserPlantedInASharedFolder) {
  ASSERT_EQ(0, ::mkfifo("pipe.fifo", 0666));
  const std::string victim = scratch_.path() + "/victim.txt";
  const std::string pipe = scratch_.path() + "/pipe.fifo";
  enum class Planted { kLink, kPipe };
  struct Case {
    const char* what;
    Planted planted;
    std::string target;  // of a link
    uid_t owner;
    bool written;
  };
  const uid_t other = 65534;
  const Case cases[] = {
      {"another user's link to a regular file", Planted::kLink, victim, other, false},
      {"another user's link to a device", Planted::kLink, "/dev/null", other, false},
      {"another user's link to a named pipe", Planted::kLink, pipe, other, false},
      {"another user's named pipe", Planted::kPipe, "", other, false},
      {"the user's own link to a regular file", Planted::kLink, victim, ::geteuid(), true},
      {"the user's own link to a device", Planted::kLink, "/dev/null", ::geteuid(), true},
      {"the user's own link to a named pipe", Planted::kLink, pipe, ::geteuid(), true},
      {"the user's own named pipe", Planted::kPipe, "", ::geteuid(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("victim.txt", "precious\n");
    std::filesystem::remove("shared/out.asc");
    if (c.planted == Planted::kLink) {
      ASSERT_EQ(0, ::symlink(c.target.c_str(), "shared/out.asc"));
    } else {
      ASSERT_EQ(0, ::mkfifo("shared/out.asc", 0666));
    }
    ASSERT_EQ(0, ::lchown("shared/out.asc", c.owner, static_cast<gid_t>(-1)));
    const char* const fifo = c.planted == Planted::kPipe ? "shared/out.asc"
                             : c.target == pipe          ? "pipe.fifo"
                                                         : nullptr;
    const int reader = fifo != nullptr ? ::open(fifo, O_RDONLY | O_NONBLOCK) : -1;
    std::string received;
    WritesNewOrIsDenied("shared/out.asc", c.written);
    if (reader >= 0) {
      char buffer[64];
      const ssize_t n = ::read(reader, buffer, sizeof buffer);
      if (n > 0) received.assign(buffer, static_cast<std::size_t>(n));
      ::close(reader);
    }
    const bool toVictim = c.target == victim;
    EXPECT_EQ(c.written && toVictim ? "new\r\n" : "precious\n", GetFile("victim.txt"));
    EXPECT_EQ(c.written && fifo != nullptr ? "new\r\n" : "", received);
    EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames("shared")) << "no temporary file left";
  }
}

// The rule holds for every link the path goes through, not only its last: a link to a folder
// that another user planted in a shared folder is not followed, also when the path reaches it
// through a link of the user's own; the user's own link there is.
TEST_F(SharedFolderTest, NoFolderIsReachedThroughALinkAnotherUserPlantedInASharedFolder) {
  ASSERT_EQ(0, ::mkdir("kept", 0755));
  ASSERT_EQ(0, ::symlink("shared/folder", "mine"));
  struct Case {
    const char* what;
    const char* output;
    uid_t owner;  // of shared/folder
    bool written;
  };
  const uid_t other = 65534;
  const Case cases[] = {
      {"another user's link as a folder", "shared/folder/out.asc", other, false},
      {"the same, reached through the user's own link", "mine/out.asc", other, false},
      {"the same, with a step back", "shared/../shared/folder/out.asc", other, false},
      {"the user's own link as a folder", "shared/folder/out.asc", ::geteuid(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("kept/out.asc", "precious\n");
    std::filesystem::remove("shared/folder");
    ASSERT_EQ(0, ::symlink((scratch_.path() + "/kept").c_str(), "shared/folder"));
    ASSERT_EQ(0, ::lchown("shared/folder", c.owner, static_cast<gid_t>(-1)));
    WritesNewOrIsDenied(c.output, c.written);
    EXPECT_EQ(c.written ? "new\r\n" : "precious\n", GetFile("kept/out.asc"));
    EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames("kept")) << "no temporary file left";
  }
}

// The folders on the way are looked at as they are opened, not looked at by name and then
// opened by name: another user who swaps a folder of their own in a shared folder for a link
// at the very moment of the opening leads the output nowhere the rule would not follow. One
// swapped back by the time the link is looked at is the folder again, and is written in.
TEST_F(SharedFolderTest, AFolderSwappedForALinkAsItIsOpenedIsLookedAtAsItIsFollowed) {
  ASSERT_EQ(0, ::mkdir("kept", 0755));
  const std::string kept = scratch_.path() + "/kept";
  const uid_t other = 65534;
  ASSERT_EQ(0, ::symlink(kept.c_str(), "shared/planted"));
  ASSERT_EQ(0, ::lchown("shared/planted", other, static_cast<gid_t>(-1)));
  struct Case {
    const char* what;
    std::string link;  // what evil becomes
    uid_t owner;       // of that link
    bool written;
    bool swappedBack = false;  // evil is the folder again as the link is looked at
  };
  const Case cases[] = {
      {"another user's link", kept, other, false},
      {"another user's relative link", "../kept", other, false},
      {"the user's own link through another user's", "planted/.", ::geteuid(), false},
      {"the user's own link", kept, ::geteuid(), true},
      {"the user's own relative link", "../kept", ::geteuid(), true},
      {"another user's link, swapped back", kept, other, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("kept/out.asc", "precious\n");
    std::filesystem::remove_all("shared/evil");
    std::filesystem::remove_all("shared/gone");
    ASSERT_EQ(0, ::mkdir("shared/evil", 0755));
    ASSERT_EQ(0, ::chown("shared/evil", other, static_cast<gid_t>(-1)));
    recording::Reset();
    bool swapped = false;
    // Right before evil is opened, by its name in shared or by the whole path.
    const auto swap = [&swapped, &c] {
      const std::string& path = recording::Record().back().path;
      if (swapped || (path != "evil" && path != "shared/evil")) return;
      swapped = true;
      ASSERT_EQ(0, ::rename("shared/evil", "shared/gone"));
      ASSERT_EQ(0, ::symlink(c.link.c_str(), "shared/evil.new"));
      ASSERT_EQ(0, ::lchown("shared/evil.new", c.owner, static_cast<gid_t>(-1)));
      ASSERT_EQ(0, ::rename("shared/evil.new", "shared/evil"));
    };
    for (long n = 1; n <= 8; ++n) {
      recording::BeforeCall(Operation::kOpen, n, swap);
      recording::BeforeCall(Operation::kOpenAt, n, swap);
    }
    if (c.swappedBack) {
      recording::BeforeCall(Operation::kLinkStatAt, 1, [] {
        ASSERT_EQ(0, ::unlink("shared/evil"));
        ASSERT_EQ(0, ::rename("shared/gone", "shared/evil"));
      });
    }
    WritesNewOrIsDenied("shared/evil/out.asc", c.written);
    recording::Reset();
    EXPECT_TRUE(swapped) << "the folder was never opened";
    const bool intoKept = c.written && !c.swappedBack;
    EXPECT_EQ(intoKept ? "new\r\n" : "precious\n", GetFile("kept/out.asc"));
    EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames("kept")) << "no temporary file left";
    const std::string own = c.swappedBack ? "shared/evil" : "shared/gone";
    EXPECT_EQ(c.swappedBack ? std::set<std::string>{"out.asc"} : std::set<std::string>{},
              FolderNames(own));
  }
}

// A file that is not a regular one is written straight, opened once: should another file take
// its name between the look and the opening, nothing is written, neither through a link that
// takes the place of the name itself nor through one that now names another file.
TEST(AtomicOutputTest, AFileWrittenStraightIsTheOneLookedAt) {
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(0, ::mkfifo("pipe.fifo", 0666));
  struct Case {
    const char* what;
    const char* name;
    const char* before;  // where a link at name leads at the look; nullptr: name is the pipe
  };
  const Case cases[] = {
      {"a link to a device, then to a regular file", "out.asc", "/dev/null"},
      {"a named pipe, then a link to a regular file", "pipe.fifo", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("victim.txt", "precious\n");
    if (c.before != nullptr) {
      std::filesystem::remove(c.name);
      ASSERT_EQ(0, ::symlink(c.before, c.name));
    }
    const int reader = ::open("pipe.fifo", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    recording::Reset();
    const std::string name = c.name;
    recording::BeforeCall(Operation::kOpen, 1, [name] {
      ASSERT_EQ(0, ::symlink("victim.txt", "swapped"));
      ASSERT_EQ(0, ::rename("swapped", name.c_str()));
    });
    {
      AtomicOutput output;
      const JobEnd opened = output.Open(name);
      EXPECT_EQ(1, opened.status);
      EXPECT_NE(std::string::npos, opened.message.find("Permission denied")) << opened.message;
      if (opened.done()) {
        output.file().Write("new");
        output.file().WriteLn();
        output.Commit();
      }
    }
    recording::Reset();
    ::close(reader);
    EXPECT_EQ("precious\n", GetFile("victim.txt"));
  }
}

// A stop that comes once the temporary file is closed but before it is renamed leaves the
// file as it was, the temporary file removed; the job then ends by the signal.
TEST(AtomicOutputTest, AStopBeforeTheRenameLeavesTheFileAsItWas) {
  struct JobStop : stop_signals::StopCheck {
    void CheckStop() override {
      if (const int signal = stop_signals::PendingSignal()) throw ProgramEnd{128 + signal, signal};
    }
  } stop;
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  PutFile("out.asc", "old\r\n");
  stop_signals::SetStopCheck(&stop);
  {
    AtomicOutput output;
    ASSERT_TRUE(output.Open("out.asc").done());
    output.file().Write("new");
    output.file().WriteLn();
    recording::Reset();
    // As a signal would at the close of the temporary file.
    recording::BeforeCall(Operation::kClose, 1,
                          [] { stop_signals::Request(stop_signals::Kind::kTerminate, SIGTERM); });
    EXPECT_THROW(output.Commit(), ProgramEnd);
  }
  recording::Reset();
  stop_signals::SetStopCheck(nullptr);
  stop_signals::Clear();
  EXPECT_EQ("old\r\n", GetFile("out.asc"));
  EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames()) << "no temporary file left";
}

// The temporary file lives in its folder, which may be moved while the job runs: it is
// renamed over the file there, or removed from there, and never left behind.
TEST(AtomicOutputTest, TheTemporaryFileGoesWhereItsFolderIsMoved) {
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  for (const bool committed : {true, false}) {
    SCOPED_TRACE(committed ? "committed" : "given up");
    std::filesystem::remove_all("d");
    std::filesystem::remove_all("d2");
    std::filesystem::create_directory("d");
    PutFile("d/out.asc", "old\r\n");
    {
      AtomicOutput output;
      ASSERT_TRUE(output.Open("d/out.asc").done());
      output.file().Write("new");
      output.file().WriteLn();
      std::filesystem::rename("d", "d2");
      if (committed) {
        EXPECT_TRUE(output.Commit().done());
      }
    }
    EXPECT_EQ(committed ? "new\r\n" : "old\r\n", GetFile("d2/out.asc"));
    EXPECT_EQ(std::set<std::string>{"out.asc"}, FolderNames("d2")) << "no temporary file left";
  }
}

// A replaced file keeps its permission bits, but not set-user-ID, set-group-ID and sticky: the
// new file is the job's user's, who would hand them to what it now holds.
TEST(AtomicOutputTest, AReplacedFileKeepsItsPermissionsButNoSetUserIdBits) {
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  const std::pair<mode_t, mode_t> cases[] = {
      {0640, 0640}, {06777, 0777}, {04755, 0755}, {02750, 0750}, {01666, 0666}};
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(std::to_string(before));
    PutFile("owned.txt", "old\r\n");
    ASSERT_EQ(0, ::chmod("owned.txt", before));
    AtomicOutput output;
    ASSERT_TRUE(output.Open("owned.txt").done());
    output.file().Write("new");
    output.file().WriteLn();
    ASSERT_TRUE(output.Commit().done());
    struct stat info {};
    ASSERT_EQ(0, ::stat("owned.txt", &info));
    EXPECT_EQ(after, info.st_mode & 07777);
  }
}

}  // namespace
