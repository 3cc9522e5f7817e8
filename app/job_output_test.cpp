// The jobs against the screens: each subset and conversion job must write, byte for byte,
// what the full-screen program writes with the same ticks, header answer and settings. The
// screens are driven through the scripted console: the subsets by a robot user from the main
// menu, the conversions by the keys of the options menu and its dialogs. Each job runs on its
// own loop and on threads, cut into pieces of every size.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "app/main_menu.h"
#include "cli/command_line.h"
#include "console/scripted_backend.h"
#include "convert/convert_file.h"
#include "testing/current_folder.h"
#include "testing/file_bytes.h"
#include "testing/fixture_data_set.h"
#include "testing/job_threads.h"
#include "testing/robot_user.h"
#include "testing/run_in_process.h"

namespace {

// Two pages of countries, of years and of variables.
const FixtureDataSet kFixture{17, 16, 12, 1990};

// A year as the year list of the screens shows it: the 16-bit year in at most four characters.
int Wrapped(int year) { return (year + 32768) % 65536 - 32768; }
std::string YearLabel(int year) { return std::to_string(Wrapped(year)).substr(0, 4); }

std::string TrimRight(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

struct SubsetCase {
  const char* name;
  std::vector<std::string> args;  // "DIR" stands for the data set's folder
  std::set<int> countries;        // the ticks on the screens, by entry number; empty: all
  std::set<int> years;            // by year, as the 16-bit years run
  std::set<int> variables;
  bool header;
  int firstYear = kFixture.firstYear;
};

const SubsetCase kSubsetCases[] = {
    {"AllWithHeader", {"-c", "all", "-y", "all", "-v", "all", "--header"}, {}, {}, {}, true},
    {"AllWithoutHeader", {"-c", "all", "-y", "all", "-v", "all"}, {}, {}, {}, false},
    // Codes in any letter case, the blank that pads the first code left out, year ranges.
    {"CodesAndRanges",
     {"-c", "01,C03,c15", "-y", "1991-1993,1999", "-v", "v02,V05,v16", "--header"},
     {1, 3, 15},
     {1991, 1992, 1993, 1999},
     {2, 5, 16},
     true},
    // Names, the last year alone, the first variable alone, the data set named by -d.
    {"NamesAndOneYearInDir",
     {"-c", "country 2, COUNTRY 17", "-y", "2001", "-v", "V01", "-d", "DIR"},
     {2, 17},
     {2001},
     {1},
     false},
    // Repeated options and entries, an entry named twice over (by code and by name).
    {"RepeatedOptionsAndEntries",
     {"--countries", "C04", "-c", "c04,Country 4", "-y", "1990-2001", "-v", "v03,V03,v04",
      "--variables", "v09", "--header"},
     {4},
     {},
     {3, 4, 9},
     true},
    {"OneYear", {"-c", "all", "-y", "1995", "-v", "all", "--header"}, {}, {1995}, {}, true},
    // Years before the year 0, and the years of a first year near 32767, which run on from
    // -32768 as the index file's 16-bit years do.
    {"NegativeYearsAll", {"-c", "all", "-y", "all", "-v", "all"}, {}, {}, {}, false, -5},
    {"NegativeYearsAndRanges",
     {"-c", "C02", "-y", "-5,-3--1", "-y", "4 - 6", "-v", "all"},
     {2},
     {-5, -3, -2, -1, 4, 5, 6},
     {},
     false,
     -5},
    {"WrappedYearsAll",
     {"-c", "all", "-y", "all", "-v", "V01", "--header"},
     {},
     {},
     {1},
     true,
     32764},
    {"WrappedYearsAfterTheWrap",
     {"-c", "all", "-y", "-32768--32761", "-v", "all"},
     {},
     {-32768, -32767, -32766, -32765, -32764, -32763, -32762, -32761},
     {},
     false,
     32764},
};

class SubsetJobTest : public ::testing::TestWithParam<SubsetCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    data_.firstYear = GetParam().firstYear;
    data_.Write();
  }

  CurrentScratchFolder dir_;
  FixtureDataSet data_ = kFixture;
};

TEST_P(SubsetJobTest, WritesWhatTheScreensWrite) {
  const SubsetCase& c = GetParam();
  const auto ticked = [](const std::set<int>& wanted, int k) {
    return wanted.empty() || wanted.count(k) != 0;
  };
  std::set<std::string> countries, years, variables;
  for (int k = 1; k <= data_.countries; ++k) {
    if (ticked(c.countries, k)) countries.insert(TrimRight(data_.Code(k) + "  " + data_.Name(k)));
  }
  for (int k = 1; k <= data_.years; ++k) {
    const int year = Wrapped(data_.firstYear + k - 1);
    if (ticked(c.years, year)) years.insert(YearLabel(year));
  }
  for (int k = 1; k <= data_.variables; ++k) {
    if (ticked(c.variables, k)) variables.insert(TrimRight(data_.VariableName(k)));
  }
  RobotUser::Plan plan;
  plan.job = RobotUser::Job::kSubset;
  plan.wantCountry = [&](std::string_view label) {
    return countries.count(std::string(label)) != 0;
  };
  plan.wantYear = [&](std::string_view label) { return years.count(std::string(label)) != 0; };
  plan.wantVariable = [&](std::string_view label) {
    return variables.count(std::string(label)) != 0;
  };
  plan.header = c.header;
  plan.outputName = "screen.asc";
  const RobotRun run = RunWithRobot(plan, RunMainMenu);
  ASSERT_TRUE(run.ended && run.jobDone && !run.lost) << run.lostScreen;
  const std::string screen = GetFile("screen.asc");
  ASSERT_FALSE(screen.empty());

  std::vector<std::string> args = {"subset"};
  for (const std::string& arg : c.args) args.push_back(arg == "DIR" ? dir_.path() : arg);
  args.insert(args.end(), {"-o", "job.asc"});
  for (const JobThreads& way : kEveryWayOfCutting) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    ASSERT_EQ(0, RunInProcess(RunCommandLine, args));
    EXPECT_EQ(screen, GetFile("job.asc"));
  }
}

// Cases go by their names, in the test names and in messages.
template <typename Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  return info.param.name;
}
void PrintTo(const SubsetCase& c, std::ostream* out) { *out << c.name; }

INSTANTIATE_TEST_SUITE_P(Selections, SubsetJobTest, ::testing::ValuesIn(kSubsetCases),
                         CaseName<SubsetCase>);

// One choice in a dialog of the options menu: menu item 1 to 3, the dialog's item, and what
// "Spaces" or "Other" then ask for.
struct Pick {
  int setting;
  int item;
  std::string entry;
};

struct ConvertCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<Pick> picks;
};

const ConvertCase kConvertCases[] = {
    {"Defaults", {}, {}},
    {"MissingDot", {"--missing", "."}, {{1, 1, ""}}},
    {"MissingQuotedDot", {"--missing", "\"   .\""}, {{1, 2, ""}}},
    {"MissingTwoQuotes", {"--missing", "\"\""}, {{1, 3, ""}}},
    {"MissingNA", {"--missing", "NA"}, {{1, 4, ""}}},
    {"MissingOther", {"--missing", "-999"}, {{1, 5, "-999"}}},
    {"MissingOtherOfSeven", {"--missing", "missing"}, {{1, 5, "missing"}}},
    {"MissingEmpty", {"--missing", ""}, {{1, 5, ""}}},
    {"QuotesDouble", {"--quotes", "\""}, {{2, 1, ""}}},
    {"QuotesApostrophe", {"--quotes", "'"}, {{2, 2, ""}}},
    {"QuotesNone", {"--quotes", "none"}, {{2, 3, ""}}},
    {"QuotesNothing", {"--quotes", "nothing"}, {{2, 3, ""}}},
    {"QuotesOther", {"--quotes", "<<"}, {{2, 4, "<<"}}},
    // The names in any letter case: the dialogs' own item texts choose the same.
    {"QuotesNothingAsTheDialogShowsIt", {"--quotes", "Nothing"}, {{2, 3, ""}}},
    {"SeparatorTabsAsTheDialogShowsIt", {"--separator", "Tabs"}, {{3, 1, ""}}},
    {"SeparatorSpacesInCapitals", {"--separator", "SPACES=3"}, {{3, 2, "3"}}},
    {"SeparatorTab", {"--separator", "tab"}, {{3, 1, ""}}},
    {"SeparatorTabs", {"--separator", "tabs"}, {{3, 1, ""}}},
    {"SeparatorOneSpace", {"--separator", "spaces=1"}, {{3, 2, "1"}}},
    {"SeparatorSevenSpaces", {"--separator", "spaces=7"}, {{3, 2, "7"}}},
    {"SeparatorSpaces", {"--separator", "spaces"}, {{3, 2, "2"}}},
    {"SeparatorComma", {"--separator", ","}, {{3, 3, ""}}},
    {"SeparatorOther", {"--separator", " ; "}, {{3, 4, " ; "}}},
    {"Csv",
     {"--separator", ",", "--missing", "", "--quotes", "none"},
     {{3, 3, ""}, {1, 5, ""}, {2, 3, ""}}},
};

void PrintTo(const ConvertCase& c, std::ostream* out) { *out << c.name; }

class ConvertJobTest : public ::testing::TestWithParam<ConvertCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir_.ok());
    const FixtureDataSet& data = kFixture;
    data.Write();
    // A subset file with its header line, lines with missing values, and an empty line.
    PutFile("in.asc", "\"Line\"\t\"Country\"\t\"Year\"\t\"V01   \"\r\n" + data.Data() + "\r\n");
  }

  static void Choose(ScriptedBackend& keys, int item) {
    keys.Scan(scan::kHome);
    for (int i = 1; i < item; ++i) keys.Scan(scan::kDown);
    keys.Enter();
  }

  CurrentScratchFolder dir_;
};

TEST_P(ConvertJobTest, WritesWhatTheScreensWrite) {
  const ConvertCase& c = GetParam();
  ScriptedBackend keys;
  keys.Type("in.asc").Enter().Type("screen.txt").Enter();
  for (const Pick& pick : c.picks) {
    Choose(keys, pick.setting);
    Choose(keys, pick.item);
    const bool asks =
        (pick.setting == 3 && pick.item == 2) || pick.item == (pick.setting == 1 ? 5 : 4);
    if (asks) keys.Type(pick.entry).Enter();
  }
  Choose(keys, 4);  // "Convert the File"
  Console console(keys);
  MenuItems items;
  ConvertFile(console, items);
  ASSERT_EQ(0u, keys.remaining());
  const std::string screen = GetFile("screen.txt");
  ASSERT_FALSE(screen.empty());

  std::vector<std::string> args = {"convert"};
  args.insert(args.end(), c.args.begin(), c.args.end());
  args.insert(args.end(), {"in.asc", "-o", "job.txt"});
  for (const JobThreads& way : kEveryWayOfCutting) {
    SCOPED_TRACE(way.name);
    const ScopedJobThreads threads(way);
    ASSERT_EQ(0, RunInProcess(RunCommandLine, args));
    EXPECT_EQ(screen, GetFile("job.txt"));
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, ConvertJobTest, ::testing::ValuesIn(kConvertCases),
                         CaseName<ConvertCase>);

}  // namespace
