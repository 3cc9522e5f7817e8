// A job's output file, written whole through its temporary file: the one opening of the
// temporary file, and names at the folder's limit.
#include "cli/atomic_output.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "files/recording_file_system.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"

namespace {

namespace recording = file_system::recording;
using recording::Call;
using recording::Operation;

std::set<std::string> FolderNames() {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.insert(entry.path().filename().string());
  }
  return names;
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

// A link that another user planted in a folder everyone may write to (as /tmp) is not
// followed, as the kernel refuses to follow it on an open; one of the folder's owner, or of
// the user, is. Changing a link's owner takes the superuser.
TEST(AtomicOutputTest, ALinkAnotherUserPlantedInASharedFolderIsNotFollowed) {
  if (::geteuid() != 0) GTEST_SKIP() << "giving a link to another user takes the superuser";
  const CurrentScratchFolder scratch;
  ASSERT_TRUE(scratch.ok());
  ASSERT_EQ(0, ::mkdir("shared", 01777));
  ASSERT_EQ(0, ::chmod("shared", 01777));  // past the umask
  PutFile("victim.txt", "precious\n");
  const std::string victim = scratch.path() + "/victim.txt";
  ASSERT_EQ(0, ::symlink(victim.c_str(), "shared/out.asc"));
  struct Case {
    const char* what;
    uid_t linkOwner;
    bool followed;
  };
  const Case cases[] = {
      {"another user's link", 65534, false},
      {"the user's own link", ::geteuid(), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PutFile("victim.txt", "precious\n");
    ASSERT_EQ(0, ::lchown("shared/out.asc", c.linkOwner, static_cast<gid_t>(-1)));
    AtomicOutput output;
    const JobEnd opened = output.Open("shared/out.asc");
    if (!c.followed) {
      EXPECT_EQ(1, opened.status);
      EXPECT_NE(std::string::npos, opened.message.find("Permission denied")) << opened.message;
      EXPECT_EQ("precious\n", GetFile("victim.txt"));
      continue;
    }
    ASSERT_TRUE(opened.done()) << opened.message;
    output.file().Write("new");
    output.file().WriteLn();
    ASSERT_TRUE(output.Commit().done());
    EXPECT_EQ("new\r\n", GetFile("victim.txt"));
  }
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator("shared")) {
    names.insert(entry.path().filename().string());
  }
  EXPECT_EQ(std::set<std::string>{"out.asc"}, names) << "no temporary file left";
}

}  // namespace
