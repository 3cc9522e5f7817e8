// Tests of opening the data set's files: which file failed and what is left open, and the
// lookup that ignores letter case. Each test runs in a temporary current directory.
#include "dataset/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/current_folder.h"

namespace {

// Opens the data set's files from small files put into a temporary current folder, then looks at
// what the caller is left with: the result, the name, the flag and the state of both files. The
// fixture holds the four objects that OpenDataFiles fills, so a test can call Open again and see a
// second attempt start from the state the first one left. The later tests call OpenIgnoringCase
// and FindIgnoringCase directly, to check which spelling wins and that both agree on it. File
// contents differ between candidates where the test must tell which one was opened.
class DataFilesTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so no test writes files without its
  // scratch folder.
  void SetUp() override { ASSERT_TRUE(dir_.ok()); }

  MissingDataFile Open() { return OpenDataFiles(name_, dataFile_, indexFile_, catalogue_); }

  // Reads from the current position, so it gives the first line only on a file just opened.
  static std::string FirstLineOf(TextFile& file) {
    ShortString<255> line;
    file.ReadLine(line);
    return line.str();
  }

  // Declared first and so destroyed last, after the two files below it.
  CurrentScratchFolder dir_;
  // Starts as neither possible outcome, so a call that left the name untouched would show.
  FileName name_{"before"};
  TextFile dataFile_;
  TextFile indexFile_;
  Catalogue catalogue_;
};

TEST_F(DataFilesTest, BothFilesOpen) {
  PutFile("zem56.asc", "data\r\n");
  PutFile("ZEM56.IDX", "index\r\n");
  EXPECT_EQ(Open(), MissingDataFile::kNone);
  EXPECT_EQ(name_, "zem56.asc");
  EXPECT_TRUE(catalogue_.dataFileOpen);
  EXPECT_TRUE(dataFile_.IsOpen());
  EXPECT_TRUE(indexFile_.IsOpen());
  EXPECT_EQ(FirstLineOf(dataFile_), "data");
  EXPECT_EQ(FirstLineOf(indexFile_), "index");
}

TEST_F(DataFilesTest, MissingDataFileIsNamedAndTheIndexNeverTried) {
  PutFile("ZEM56.IDX", "index\r\n");
  EXPECT_EQ(Open(), MissingDataFile::kDataFile);
  EXPECT_EQ(name_, "");
  EXPECT_FALSE(catalogue_.dataFileOpen);
  EXPECT_FALSE(dataFile_.IsOpen());
  EXPECT_FALSE(indexFile_.IsOpen());
  // OpenIgnoringCase assigns a path before its first attempt, so an empty path shows that it was
  // not called for the index.
  EXPECT_EQ(indexFile_.path(), "") << "the index file was never named, so never tried";

  // The next visit tries again from the start, and finds the file once it is there.
  PutFile("zem56.asc", "data\r\n");
  EXPECT_EQ(Open(), MissingDataFile::kNone);
  EXPECT_EQ(name_, "zem56.asc");
  EXPECT_TRUE(catalogue_.dataFileOpen);
}

TEST_F(DataFilesTest, MissingIndexFileIsNamedAndTheDataFileClosedAgain) {
  PutFile("zem56.asc", "data\r\n");
  EXPECT_EQ(Open(), MissingDataFile::kIndexFile);
  EXPECT_EQ(name_, "");
  EXPECT_FALSE(catalogue_.dataFileOpen);
  // The data file had been opened by then, so this checks the close on the index failure path.
  EXPECT_FALSE(dataFile_.IsOpen());
  EXPECT_FALSE(indexFile_.IsOpen());
}

TEST_F(DataFilesTest, FindsCopiesWithOtherLetterCaseAndRemembersTheirNames) {
  PutFile("ZEM56.ASC", "upper data\r\n");
  PutFile("zem56.idx", "lower index\r\n");
  Open();
  EXPECT_EQ(name_, "zem56.asc") << "the program's name for the data file stays the same";
  EXPECT_TRUE(catalogue_.dataFileOpen);
  // With no directory given, the path is the bare entry name, without a folder in front.
  EXPECT_EQ(dataFile_.path(), "ZEM56.ASC");
  EXPECT_EQ(indexFile_.path(), "zem56.idx");
  EXPECT_EQ(FirstLineOf(dataFile_), "upper data");

  // A rewind, or a reopen after a close, finds the same file again.
  dataFile_.Close();
  dataFile_.OpenRead();
  EXPECT_EQ(FirstLineOf(dataFile_), "upper data");
}

// In byte order "Zem56.asc" comes before "zem56.asc", since 'Z' sorts before 'z', so sorting alone
// would choose the wrong file here.
TEST_F(DataFilesTest, TheNameAsWrittenComesFirst) {
  PutFile("Zem56.asc", "mixed\r\n");
  PutFile("zem56.asc", "as written\r\n");
  PutFile("ZEM56.IDX", "index\r\n");
  Open();
  EXPECT_EQ(dataFile_.path(), "zem56.asc");
  EXPECT_EQ(FirstLineOf(dataFile_), "as written");
}

// The name as written is a folder and fails, then "ZEM56.asc", first in byte order, fails too; the
// loop has to go on to "Zem56.Asc".
TEST_F(DataFilesTest, LookupSkipsWhatCannotBeOpened) {
  std::filesystem::create_directory("zem56.asc");
  std::filesystem::create_directory("ZEM56.asc");
  PutFile("Zem56.Asc", "the file\r\n");
  TextFile file;
  EXPECT_EQ(OpenIgnoringCase(file, "zem56.asc"), 0);
  EXPECT_EQ(file.path(), "Zem56.Asc");
  EXPECT_EQ(FirstLineOf(file), "the file");
}

// Both files differ from the name in length, not in case, so there is no other spelling to try.
TEST_F(DataFilesTest, LookupFailingGivesTheResultOfTheNameAsWritten) {
  PutFile("zem56.asc.bak", "not it\r\n");
  PutFile("zem56.as", "not it either\r\n");
  TextFile file;
  EXPECT_EQ(OpenIgnoringCase(file, "zem56.asc"), io::kFileNotFound);
  EXPECT_EQ(file.path(), "zem56.asc");
  EXPECT_FALSE(file.IsOpen());
}

// The name is found without opening a file, and it is the file the lookup opens.
TEST_F(DataFilesTest, FindingNamesTheFileTheLookupOpens) {
  struct Layout {
    const char* folder;
    std::vector<std::string> files;
    std::vector<std::string> folders;
    std::string found;  // empty: none
  };
  // In the third layout 'E' sorts before 'e', so "ZEM56.ASC" wins over "Zem56.asc" whatever order
  // the folder lists them in.
  const Layout layouts[] = {
      {"none", {"zem56.asc.bak", "zem56.as"}, {}, ""},
      {"as-written", {"Zem56.asc", "zem56.asc"}, {}, "zem56.asc"},
      {"first-in-byte-order", {"Zem56.asc", "ZEM56.ASC"}, {}, "ZEM56.ASC"},
      {"folders-skipped", {"Zem56.Asc"}, {"zem56.asc", "ZEM56.asc"}, "Zem56.Asc"},
      {"only-folders", {}, {"zem56.asc"}, ""},
  };
  for (const Layout& layout : layouts) {
    const std::string folder = layout.folder;
    std::filesystem::create_directory(folder);
    for (const std::string& name : layout.files) PutFile(folder + "/" + name, "data\r\n");
    for (const std::string& name : layout.folders) {
      std::filesystem::create_directory(folder + "/" + name);
    }
    const std::string found = FindIgnoringCase("zem56.asc", folder);
    EXPECT_EQ(found, layout.found.empty() ? "" : folder + "/" + layout.found) << folder;
    TextFile file;
    const bool opened = OpenIgnoringCase(file, "zem56.asc", folder) == io::kOk;
    // Checked for the layouts without a match too: an empty path must go with a failed opening.
    EXPECT_EQ(opened, !found.empty()) << folder;
    // After a failure the file is assigned the name as written again, while found is empty, so the
    // two compare only when one opened.
    if (opened) {
      EXPECT_EQ(file.path(), found) << folder;
    }
  }
}

}  // namespace
