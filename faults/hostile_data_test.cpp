// Hostile data files through whole subsetting and conversion runs: binary bytes, lines of
// 10,000 characters, no line ends at all, line feeds alone. Each output below is worked out
// by hand from the line rules: a read keeps 255 characters of a line, a field 30, a run of
// blanks 80; a line ends only at a CR; Ctrl-Z ends the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/robot_user.h"

namespace {

using namespace std::string_literals;

bool Anything(std::string_view) { return true; }

// One country (code " AA", the blank being the one that ends the first year) and one
// variable, with `years` years from 1990.
std::string Index(int years) {
  return "1 1 " + std::to_string(years) + " 1990 AA" + std::string("Name          ") + "V1    ";
}

class HostileDataTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }

  // A subsetting run that ticks everything, without the header line.
  std::string Subset(const std::string& index, const std::string& data) {
    Prepare(index, data);
    RobotUser::Plan plan;
    plan.job = RobotUser::Job::kSubset;
    plan.wantCountry = plan.wantYear = plan.wantVariable = Anything;
    plan.header = false;
    plan.outputName = "out.txt";
    return Finish(RunWithRobot(plan, RunMainMenu), index, data);
  }

  // A conversion run of the data file with the default settings.
  std::string Convert(const std::string& index, const std::string& data) {
    Prepare(index, data);
    RobotUser::Plan plan;
    plan.job = RobotUser::Job::kConvert;
    plan.inputName = "zem56.asc";
    plan.outputName = "out.txt";
    return Finish(RunWithRobot(plan, RunMainMenu), index, data);
  }

 private:
  static void Prepare(const std::string& index, const std::string& data) {
    std::filesystem::remove("out.txt");
    PutDataSet(index, data);
  }

  // The run ended cleanly, left the data set as it was and wrote the output file alone.
  static std::string Finish(const RobotRun& run, const std::string& index,
                            const std::string& data) {
    EXPECT_TRUE(run.ended && run.jobDone && !run.lost) << run.lostScreen;
    EXPECT_EQ(0, run.errorCode);
    EXPECT_EQ(index, GetFile("ZEM56.IDX"));
    EXPECT_EQ(data, GetFile("zem56.asc"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ((std::vector<std::string>{"ZEM56.IDX", "out.txt", "zem56.asc"}), names);
    return GetFile("out.txt");
  }

  CurrentScratchFolder scratch_;
};

// Only the blank and the double quote mean anything in a line; every other byte, NULs,
// escapes and bytes above 127 included, is copied as it stands. Nothing after a Ctrl-Z is
// read.
TEST_F(HostileDataTest, BinaryBytesAreOrdinaryFieldCharacters) {
  const std::string line1 = "1 \"N\0\xff\" 1990 \x01\x02\x07\x08 \x1b[A"s;
  const std::string line2 = "2 \"\x7f\" 1991 \t\t \xfe\n";
  const std::string data = line1 + "\r\n" + line2 + "\r\n\x1a" + "3 \"late\" 1992 4\r\n";
  EXPECT_EQ("1 \"N\0\xff\" 1990 \x01\x02\x07\x08\r\n"s + "2 \"\x7f\" 1991 \t\t\r\n",
            Subset(Index(2), data));
  EXPECT_EQ(
      "1  \"N\0\xff\"  1990  \x01\x02\x07\x08  \x1b[A\r\n"s + "2  \"\x7f\"  1991  \t\t  \xfe\n\r\n",
      Convert(Index(2), data));
}

// A read keeps the first 255 characters and skips the rest of the line: 14 characters of
// number, name and year, then the first 30 of a 9986-character value. A line of blanks gives
// empty fields whose counts, 255, make runs of 80 blanks.
TEST_F(HostileDataTest, TenThousandCharacterLines) {
  const std::string line1 = "1 \"Name\" 1990 " + std::string(9986, '7');
  const std::string line2 = "2 \"Name\" 1991 5";
  const std::string line3 = std::string(9999, ' ') + "9";
  const std::string data = line1 + "\r\n" + line2 + "\r\n" + line3 + "\r\n";
  ASSERT_EQ(10000u, line1.size());
  const std::string blanks(80, ' ');
  EXPECT_EQ("1 \"Name\" 1990 " + std::string(30, '7') + "\r\n" + line2 + "\r\n" + blanks + "\"\"" +
                blanks + blanks + "\r\n",
            Subset(Index(3), data));
  EXPECT_EQ("1  \"Name\"  1990  " + std::string(30, '7') + "\r\n" + "2  \"Name\"  1991  5\r\n" +
                "  \"\"  \r\n",
            Convert(Index(3), data));
}

// A file without a CR is one line. The subsetting run, promised three lines, reads the other
// two as empty lines, and each gives two double quotes; the conversion gives one line, whose
// value fields end at the next name's opening double quote.
TEST_F(HostileDataTest, NoLineEndsAtAll) {
  const std::string data = "1 \"A\" 1990 1 2 \"B\" 1991 2 3 \"C\" 1992 3";
  EXPECT_EQ("1 \"A\" 1990 1\r\n\"\"\r\n\"\"\r\n", Subset(Index(3), data));
  EXPECT_EQ("1  \"A\"  1990  1  2\r\n", Convert(Index(3), data));
}

// A line feed alone is an ordinary character: a file with Unix line ends is one line too,
// and the line feeds stay inside its fields.
TEST_F(HostileDataTest, LineFeedsAloneDoNotEndLines) {
  const std::string data = "1 \"A\" 1990 1\n2 \"A\" 1991 2\n";
  EXPECT_EQ("1 \"A\" 1990 1\n2\r\n\"\"\r\n", Subset(Index(2), data));
  EXPECT_EQ("1  \"A\"  1990  1\n2\r\n", Convert(Index(2), data));
}

}  // namespace
