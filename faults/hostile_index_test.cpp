// Hostile index files: counts of 0, -5, 32767 and 1000, numbers that are not numbers, a
// file that ends after its first number, binary bytes. The load keeps within the tables or
// stops with run-time error 106, and whole subsetting runs over such catalogues end the way
// the rules say, writing only what they say.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "dataset/catalogue.h"
#include "stop/run_time_error.h"
#include "subset/subset_line.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/robot_user.h"
#include "testing/screen_checks.h"
#include "text/text_file.h"

namespace {

std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

std::string Digits(int value, std::size_t width) {
  std::string text = std::to_string(value);
  return std::string(width - text.size(), '0') + text;
}

// The names in the current directory, sorted.
std::vector<std::string> Files() {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(".")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

struct LoadResult {
  int error = 0;
  Catalogue catalogue;
};

LoadResult Load(const std::string& bytes) {
  PutFile("ZEM56.IDX", bytes);
  LoadResult result;
  TextFile index;
  index.Assign("ZEM56.IDX");
  index.OpenRead();
  try {
    LoadCatalogue(index, result.catalogue);
    EXPECT_FALSE(index.IsOpen());
  } catch (const RunTimeError& error) {
    result.error = error.code;
  }
  return result;
}

class HostileIndexTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(scratch_.ok()); }
  CurrentScratchFolder scratch_;
};

TEST_F(HostileIndexTest, CountsAreKeptWithinTheTables) {
  struct Case {
    const char* what;
    std::string bytes;
    int countries, variables, years, linesPerCountry, firstYear;
  };
  const Case cases[] = {
      {"zeros", "0 0 0 0\r\n", 0, 0, 0, 0, 0},
      {"minus five", "-5 -5 -5 -5 ABCDEFGHIJKLMNOPQRSTUVWXYZ", 0, 0, 0, 0, -5},
      {"32767", "32767 32767 32767 32767", 250, 50, 100, 32767, 32767},
      {"1000", "1000 1000 1000 1000", 250, 50, 100, 1000, 1000},
      {"-32768 is an integer", "-32768 1 1 -32768", 0, 1, 1, 1, -32768},
      {"ends after the first number", "7", 7, 0, 0, 0, 0},
      {"ends at a Ctrl-Z", "3 2\x1a 5 1990", 3, 2, 0, 0, 0},
      {"control bytes separate the numbers",
       "2\x01\x02"
       "3\x1f\t4\r\n\x10"
       "1",
       2, 3, 4, 4, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const LoadResult result = Load(c.bytes);
    ASSERT_EQ(0, result.error);
    const Catalogue& catalogue = result.catalogue;
    EXPECT_EQ(c.countries, catalogue.countryCount);
    EXPECT_EQ(c.variables, catalogue.variableCount);
    EXPECT_EQ(c.years, catalogue.yearCount);
    EXPECT_EQ(c.linesPerCountry, catalogue.linesPerCountry);
    EXPECT_EQ(c.firstYear, catalogue.firstYear);
    EXPECT_TRUE(catalogue.catalogueLoaded);
  }
}

TEST_F(HostileIndexTest, ANumberThatIsNotANumberStopsWithError106) {
  for (const std::string bytes :
       {"2 x 3 4", "2 3 4 19a0", "- 1 1 1", "+ 1 1 1", "--5 1 1 1", "2 3 4 5-", "32768 1 1 1",
        "1 1 1 99999999999", "2\x80 1 1 1", "\xff"}) {
    SCOPED_TRACE(bytes);
    EXPECT_EQ(io::kBadNumber, Load(bytes).error);
  }
}

// Records of every byte value that a record can hold (everything but CR and Ctrl-Z) are
// kept as they are, line feeds and NULs included, and the header line writes them back.
TEST_F(HostileIndexTest, BinaryBytesInTheRecordsAreKept) {
  std::string records;
  for (int b = 0; b < 256 && records.size() < 2 * 17 + 6; ++b) {
    if (b != '\r' && b != 26) records += static_cast<char>(b);
  }
  // The first code's first character is the byte that ends the first year: a NUL here.
  const std::string bytes = "2 1 1 1990" + records;
  const LoadResult result = Load(bytes);
  ASSERT_EQ(0, result.error);
  const Catalogue& c = result.catalogue;
  EXPECT_EQ(records.substr(0, 3), c.countries[1].code.view());
  EXPECT_EQ(records.substr(3, 14), c.countries[1].name.view());
  EXPECT_EQ(records.substr(17, 3), c.countries[2].code.view());
  EXPECT_EQ(records.substr(20, 14), c.countries[2].name.view());
  EXPECT_EQ(records.substr(34, 6), c.variables[1].name.view());

  Catalogue ticked = c;
  ticked.variables[1].selected = true;
  StringSink header;
  WriteHeaderLine(ticked, 1, header);
  EXPECT_EQ("\"Line\"\t\"Country\"\t\"Year\"\t\"" + records.substr(34, 6) + "\"\r\n", header.text);
}

// Whole subsetting runs: what the user sees and what lands in the output file.
class HostileIndexRunTest : public HostileIndexTest {
 protected:
  RobotRun Subset(const std::string& index, const std::string& data, RobotUser::Plan plan) {
    PutDataSet(index, data);
    plan.job = RobotUser::Job::kSubset;
    plan.outputName = "out.txt";
    const RobotRun run = RunWithRobot(plan, RunMainMenu);
    EXPECT_FALSE(run.lost) << run.lostScreen;
    EXPECT_EQ(index, GetFile("ZEM56.IDX"));
    EXPECT_EQ(data, GetFile("zem56.asc"));
    return run;
  }
};

bool Anything(std::string_view) { return true; }

// The message screen after "Perform Subsetting" with empty lists: the rows from 20 on.
std::string MessageRows(const std::string& screen) {
  const std::vector<std::string> all = RowsOf(screen);
  std::string rows;
  for (std::size_t row = 20; row <= all.size(); ++row) rows += all[row - 1] + "\n";
  return rows;
}

TEST_F(HostileIndexRunTest, EmptyCataloguesRefuseToSubset) {
  for (const std::string& index : std::vector<std::string>{"0 0 0 1990\r\n", "-5 -5 -5 1990\r\n"}) {
    SCOPED_TRACE(index);
    RobotUser::Plan plan;
    plan.wantCountry = plan.wantYear = plan.wantVariable = Anything;
    const RobotRun run = Subset(index, "", plan);
    EXPECT_TRUE(run.ended);
    ASSERT_EQ(1u, run.messages.size());
    EXPECT_EQ(
        "     No countries have been selected.\n"
        "     No years have been selected.\n"
        "     No variables have been selected.\n"
        "\n"
        "                   Press any key.\n",
        MessageRows(run.messages[0]));
    EXPECT_EQ((std::vector<std::string>{"ZEM56.IDX", "zem56.asc"}), Files());
  }
}

TEST_F(HostileIndexRunTest, AnIndexThatEndsAfterItsFirstNumberHasNamelessCountriesOnly) {
  RobotUser::Plan plan;
  plan.wantCountry = plan.wantYear = plan.wantVariable = Anything;
  const RobotRun run = Subset("3", "", plan);
  EXPECT_TRUE(run.ended);
  ASSERT_EQ(1u, run.messages.size());
  EXPECT_EQ(
      "     No years have been selected.\n"
      "     No variables have been selected.\n"
      "\n"
      "                   Press any key.\n",
      MessageRows(run.messages[0]));
}

TEST_F(HostileIndexRunTest, ANumberThatIsNotANumberStopsTheProgramWith106) {
  RobotUser::Plan plan;
  const RobotRun run = Subset("2 3 x 1990 AAAFirst", "", plan);
  EXPECT_EQ(io::kBadNumber, run.errorCode);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ((std::vector<std::string>{"ZEM56.IDX", "zem56.asc"}), Files());
}

// 32767 countries declared, 250 kept: the last one of the table is found on the list's last
// page and its block of the data file is read; the variable records, which would follow the
// 32767 country records, are not there and read as empty.
TEST_F(HostileIndexRunTest, ThirtyTwoThousandCountriesDeclared) {
  std::string index = "32767 1 1 2000";
  std::string data;
  for (int k = 1; k <= 250; ++k) {
    index += (k == 1 ? std::string(" 01") : Digits(k, 3)) + Padded("Land " + std::to_string(k), 14);
    data += std::to_string(k) + " \"Land " + std::to_string(k) + "\" 2000  " +
            std::to_string(k * 3) + "\r\n";
  }
  RobotUser::Plan plan;
  plan.wantCountry = [](std::string_view label) {
    return label == "002  Land 2" || label == "250  Land 250";
  };
  plan.wantYear = plan.wantVariable = Anything;
  const RobotRun run = Subset(index, data, plan);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(0u, run.messages.size());
  EXPECT_EQ(
      "\"Line\"\t\"Country\"\t\"Year\"\t\"\"\r\n"
      "2 \"Land 2\" 2000  6\r\n"
      "250 \"Land 250\" 2000  750\r\n",
      GetFile("out.txt"));
}

// 1000 variables and 1000 years declared: 50 and 100 are kept, and every country still has
// a block of 1000 lines in the data file.
TEST_F(HostileIndexRunTest, AThousandVariablesAndYearsDeclared) {
  std::string index = "2 1000 1000 1000 01First country  02Second country";
  for (int k = 1; k <= 1000; ++k) index += Padded("V" + Digits(k, 4), 6);
  std::string data;
  for (int c = 1; c <= 2; ++c) {
    for (int y = 1; y <= 1000; ++y) {
      data += std::to_string((c - 1) * 1000 + y) + " \"" + (c == 1 ? "First" : "Second") + "\" " +
              std::to_string(999 + y);
      for (int v = 1; v <= 60; ++v) data += " " + std::to_string(v % 10);
      data += "\r\n";
    }
  }
  RobotUser::Plan plan;
  plan.header = false;
  plan.wantCountry = [](std::string_view label) { return label.substr(0, 3) == " 02"; };
  plan.wantYear = [](std::string_view label) { return label == "1000" || label == "1099"; };
  plan.wantVariable = [](std::string_view label) { return label == "V0050"; };
  const RobotRun run = Subset(index, data, plan);
  EXPECT_TRUE(run.ended);
  // Variable 50's value after the blank of the first dropped column.
  EXPECT_EQ(
      "1001 \"Second\" 1000 0\r\n"
      "1100 \"Second\" 1099 0\r\n",
      GetFile("out.txt"));
}

}  // namespace
