// The recording file system: what it records, and the failures it makes.
#include "files/recording_file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace {

namespace recording = file_system::recording;
using recording::Operation;

// The descriptors the process holds. The test support stands above the file system, so this
// test keeps its own few helpers with the standard library alone.
int OpenDescriptors() {
  // The iterator's own descriptor on the folder is counted as well, so only the comparison of two
  // counts means something.
  int count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

// Each test in a fresh current folder, removed at its end.
class RecordingFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = std::filesystem::current_path();
    std::string pattern = (std::filesystem::temp_directory_path() / "zem56-XXXXXX").string();
    // Writes the name made into pattern. On failure the assertion leaves SetUp with folder_ still
    // empty, which TearDown checks for.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
    std::filesystem::current_path(folder_);
    // Drops what an earlier test armed or recorded, and keeps ZEM56_FAIL_AT from being read during
    // the test.
    recording::Reset();
  }
  void TearDown() override {
    std::error_code ignored;
    // Leaves the folder before it is removed, so that the process does not stay in a deleted one.
    std::filesystem::current_path(previous_, ignored);
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }

  std::filesystem::path previous_;
  std::filesystem::path folder_;
};

TEST_F(RecordingFileSystemTest, RecordsEveryCallWithItsDescriptorAndPath) {
  const int fd = file_system::Open("a.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(3, file_system::Write(fd, "abc", 3));
  EXPECT_EQ(0, file_system::Close(fd));
  EXPECT_EQ(-1, file_system::Open("missing.txt", O_RDONLY, 0));
  char pattern[] = "t.XXXXXX";
  const int temporary = file_system::MakeTemporary(AT_FDCWD, pattern, O_CLOEXEC);
  ASSERT_GE(temporary, 0);
  file_system::Close(temporary);
  EXPECT_EQ(0, file_system::Rename(AT_FDCWD, pattern, "b.txt"));

  // Seven entries: open, write, close, the open that finds no file, make temporary, close, rename.
  const std::vector<recording::Call>& record = recording::Record();
  ASSERT_EQ(7u, record.size());
  EXPECT_EQ(7, recording::Count());
  EXPECT_EQ(Operation::kOpen, record[0].operation);
  EXPECT_EQ(fd, record[0].fd);
  EXPECT_EQ("a.txt", record[0].path);
  EXPECT_EQ(Operation::kWrite, record[1].operation);
  // The write has no path of its own; the search goes back from entry 1 to the open at entry 0.
  EXPECT_EQ("a.txt", recording::PathOf(record, 1));
  EXPECT_EQ(-1, record[3].fd) << "an open that failed";
  EXPECT_EQ(pattern, record[4].path) << "the name the temporary file was made under";
  // Entry 5 closes the temporary file. The search starts below it, at entry 4, so the close does
  // not end it, and a reused descriptor number does not lead back to a.txt.
  EXPECT_EQ(pattern, recording::PathOf(record, 5));
  EXPECT_EQ("b.txt", record[6].to);
  for (const recording::Call& call : record) EXPECT_FALSE(call.failed);
}

TEST_F(RecordingFileSystemTest, FailsTheCallAskedForWithItsKindsError) {
  const int before = OpenDescriptors();
  // The open is call 1, so this fails the first write; the next line fails the second, which is
  // call 3. The third write matches neither and succeeds.
  recording::FailAt(2);                     // the second call of all
  recording::FailAt(Operation::kWrite, 2);  // the second write
  recording::FailAt(Operation::kClose, 1, EINTR);
  const int fd = file_system::Open("a.txt", O_WRONLY | O_CREAT, 0600);
  ASSERT_GE(fd, 0);
  // Cleared so that ENOSPC below can only come from the failed write.
  errno = 0;
  EXPECT_EQ(-1, file_system::Write(fd, "abc", 3));
  EXPECT_EQ(ENOSPC, errno);
  EXPECT_EQ(-1, file_system::Write(fd, "abc", 3));
  EXPECT_EQ(3, file_system::Write(fd, "abc", 3));
  EXPECT_EQ(-1, file_system::Close(fd));
  EXPECT_EQ(EINTR, errno);
  EXPECT_EQ(before, OpenDescriptors()) << "a failed close still releases the descriptor";
  struct stat info {};
  EXPECT_EQ(0, file_system::Stat("a.txt", &info));
  // Three writes of 3 bytes were asked for and two failed, so 3 bytes and not 9.
  EXPECT_EQ(3, info.st_size) << "a failed write writes nothing";
  std::vector<std::string> names = {"left over"};
  // Armed midway, yet 1 is right: kinds are counted apart, and nothing has been listed since
  // Reset.
  recording::FailAt(Operation::kListFolder, 1);
  EXPECT_EQ(-1, file_system::ListFolder(".", names));
  EXPECT_TRUE(names.empty());

  // Covers the kinds listed in kEveryOperation, so a new kind has to be added there to be checked.
  for (const Operation kind : recording::kEveryOperation) {
    const int error = recording::DefaultError(kind);
    EXPECT_TRUE(error == ENOSPC || error == EACCES || error == EIO) << recording::NameOf(kind);
  }
}

TEST_F(RecordingFileSystemTest, ResetForgetsTheRecordAndTheFailures) {
  recording::FailAt(1);
  recording::Reset();
  struct stat info {};
  // Would be call 1 and give -1 if the failure were still armed.
  EXPECT_EQ(0, file_system::Stat(".", &info));
  ASSERT_EQ(1u, recording::Record().size());
  EXPECT_FALSE(recording::Record()[0].failed);
}

}  // namespace
