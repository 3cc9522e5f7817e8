// The extraction run on fixture data sets in a scratch folder: the output compared byte for
// byte, the ways out of the output file prompt, bad data files, a disk that fills, and the
// progress display.
#include "subset/extraction.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "stop/run_time_error.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/screen_checks.h"

namespace {

// Three countries, three years, four variables, with uneven blanks.
const std::string kIndex =
    "3 4 3 1990 NZNew Zealand   AUSAustralia     FJIFiji          GDP   POP   CPI   TRADE \r\n";
const std::vector<std::string> kLines = {
    "    1  \"New Zealand\"  1990    12.5     3.25   100.0     .",
    "    2  \"New Zealand\"  1991    13.0     3.30   101.2     4",
    "    3  \"New Zealand\"  1992    13.4     .      102.9     5",
    "    4  \"Australia\"  1990    20.1     17.0    99.0     1",
    "    5  \"Australia\"  1991    20.5     17.3    99.8     2",
    "    6  \"Australia\"  1992    21.0     17.6   100.4     3",
    "    7  \"Fiji\"  1990     1.1      0.7    88.0     .",
    "    8  \"Fiji\"  1991     1.2      0.7    89.5     .",
    "    9  \"Fiji\"  1992     1.2      0.8    90.1     6",
};

// Ends the last line with CR LF too, so the result can serve both as a data file and as the
// expected output.
std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// Use must come first in a test: it writes the data set, fills the catalogue and opens the data
// file that Run then works on. Ticks go straight into the catalogue, and the keys are scripted
// before Run, which reads them as it prompts.
class ExtractionTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()); }
  void TearDown() override {
    EXPECT_EQ(dataBytes, GetFile("zem56.asc")) << "the data file must never be written";
  }

  // Writes the data set and loads its catalogue as the subsetting screen does.
  void Use(const std::string& index, const std::string& data) {
    PutDataSet(index, data);
    // Kept for TearDown, which compares the file with it after the test; a test that rewrites
    // zem56.asc any other way must bring this up to date.
    dataBytes = data;
    TextFile indexFile;
    indexFile.Assign("ZEM56.IDX");
    indexFile.OpenRead();
    LoadCatalogue(indexFile, catalogue);
    dataFile.Assign("zem56.asc");
    dataFile.OpenRead();
  }
  void Use(const FixtureDataSet& data) { Use(data.Index(), data.Data()); }
  void UseSmall() { Use(kIndex, Joined(kLines)); }

  // Entries count from 1, and the bounds are the catalogue's own counts, which can be lower than
  // the data set's: 101 declared years give a yearCount of 100.
  void TickAll() {
    for (int k = 1; k <= catalogue.countryCount; ++k) catalogue.countries[k].selected = true;
    for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = true;
    for (int k = 1; k <= catalogue.variableCount; ++k) catalogue.variables[k].selected = true;
  }
  // Only adds ticks. A test that runs several selections has to clear the old ones itself.
  void Tick(std::initializer_list<int> countries, std::initializer_list<int> years,
            std::initializer_list<int> variables) {
    for (int k : countries) catalogue.countries[k].selected = true;
    for (int k : years) catalogue.yearSelected[k] = true;
    for (int k : variables) catalogue.variables[k].selected = true;
  }

  // Moves the data file on, so that a test can tell that the run rewound it.
  void ReadAhead() {
    ShortString<255> line;
    dataFile.ReadLine(line);
    dataFile.ReadLine(line);
  }
  // Reads from wherever the run left the file and moves it on by a line, so a second call gives a
  // different answer.
  std::string NextDataLine() {
    ShortString<255> line;
    dataFile.ReadLine(line);
    return line.str();
  }

  void Run() { RunExtraction(console, dataFile, catalogue); }

  // Runs with the files limited to `room` bytes and ends the process with the run-time error's
  // code, or 0.
  [[noreturn]] void RunWithRoomFor(rlim_t room) {
    // These changes hold for the whole process, and a lowered hard limit can't be raised again
    // without privilege, so this belongs in the child of an exit test.
    std::signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails with EFBIG
    const rlimit limit{room, room};
    setrlimit(RLIMIT_FSIZE, &limit);
    try {
      Run();
    } catch (const RunTimeError& error) {
      // _exit runs no destructors, so the child's copies of the fixture members clean nothing up
      // and out.asc stays for the parent to compare.
      _exit(error.code);
    }
    _exit(0);
  }
  void RecordScreens() {
    // Takes one picture at each wait for a key, before that key is read. What is shown after the
    // last key is not among them and has to be read from console.screen().
    keys.OnWait([this](const Screen& s) { screens.push_back(ScreenText(s)); });
  }
  // Searches the recorded screens only, so without RecordScreens before the run the answer is
  // false whatever was shown.
  bool Asked(const std::string& text) const {
    for (const std::string& s : screens) {
      if (s.find(text) != std::string::npos) return true;
    }
    return false;
  }

  // The order of the members matters: the folder is set up before the files are used and outlives
  // them, since destruction runs backwards, and console holds on to keys, which must exist first.
  CurrentScratchFolder dir;
  ScriptedBackend keys;
  Console console{keys};
  Catalogue catalogue;
  TextFile dataFile;
  std::string dataBytes;
  std::vector<std::string> screens;
};

TEST_F(ExtractionTest, WholeRunWithHeader) {
  UseSmall();
  Tick({1, 3}, {2, 3}, {1, 3});
  RecordScreens();
  keys.Type("out.asc\r").Type("y");
  Run();
  EXPECT_EQ(
      "\"Line\"\t\"Country\"\t\"Year\"\t\"GDP   \"\t\"CPI   \"\r\n"
      "2  \"New Zealand\"  1991    13.0     101.2\r\n"
      "3  \"New Zealand\"  1992    13.4     102.9\r\n"
      "8  \"Fiji\"  1991     1.2      89.5\r\n"
      "9  \"Fiji\"  1992     1.2      90.1\r\n",
      GetFile("out.asc"));
  // One screen for each key: seven letters of the name, the Enter and the y. So screens[0] is the
  // empty prompt and screens[8] the header question.
  ASSERT_EQ(9u, screens.size());
  EXPECT_EQ(
      "\n\nSubset ZEM5.6 Data\n\n\n\n\n"
      "Please enter the output file's name:\n",
      screens[0]);
  EXPECT_EQ("\n\nList variable names on first line of file? (y/n)\n", screens[8]);
  EXPECT_EQ("\n\nSubsetting data...\n", ScreenText(console.screen()));
  EXPECT_TRUE(dataFile.Eof()) << "the last ticked country's block ends the file";
}

TEST_F(ExtractionTest, EverythingTickedWithoutHeaderCopiesTheDataFile) {
  FixtureDataSet data;
  // More than ten countries, so the progress display also comes into play. The small set would not
  // compare equal here, because the output drops the blanks before the line number.
  data.countries = 12;
  data.years = 7;
  data.variables = 9;
  Use(data);
  TickAll();
  keys.Type("out.asc\r").Type("n");
  Run();
  EXPECT_EQ(data.Data(), GetFile("out.asc"));
}

TEST_F(ExtractionTest, FirstCountryAloneReadsOnlyItsBlock) {
  UseSmall();
  Tick({1}, {1, 2, 3}, {4});
  keys.Type("out.asc\r").Type("n");
  Run();
  EXPECT_EQ(
      "1  \"New Zealand\"  1990    .\r\n"
      "2  \"New Zealand\"  1991    4\r\n"
      "3  \"New Zealand\"  1992    5\r\n",
      GetFile("out.asc"));
  EXPECT_EQ(kLines[3], NextDataLine()) << "the run stops after the first block";
}

TEST_F(ExtractionTest, BlocksOfYearsBeyondTheTableAreSteppedOver) {
  // 101 years declared: the table holds 100, the data file has 101 lines a country.
  FixtureDataSet data;
  data.countries = 2;
  data.years = 101;
  data.variables = 2;
  Use(data);
  ASSERT_EQ(100, catalogue.yearCount);
  ASSERT_EQ(101, catalogue.linesPerCountry);
  Tick({2}, {1, 100}, {1});
  keys.Type("out.asc\r").Type("n");
  Run();
  // Up to the end of the first of the two values.
  const auto cut = [](const std::string& line) {
    // The inner search finds the blank before the second value, the outer one goes back from there
    // to the first value's last character. In "1.1  2.2" these are positions 4 and 2, which leaves
    // "1.1".
    return line.substr(0, line.find_last_not_of(' ', line.find_last_of(' ')) + 1);
  };
  EXPECT_EQ(cut(data.Line(2, 1)) + "\r\n" + cut(data.Line(2, 100)) + "\r\n", GetFile("out.asc"));
}

// The rule line by line picks the very lines the walk tells, and the walk ends at the last
// line it names: for ticks of every shape, also where a country's block holds years beyond the
// table's.
TEST_F(ExtractionTest, TheTickedLinesOneByOneAreTheOnesTheWalkTells) {
  FixtureDataSet data;
  data.countries = 5;
  data.years = 101;
  data.variables = 1;
  Use(data);
  ASSERT_EQ(101, catalogue.linesPerCountry);
  // All countries, gaps between them, the table's last year, a country without any year, and years
  // in the middle of a block.
  const struct {
    std::vector<int> countries;
    std::vector<int> years;
  } kTicks[] = {
      {{1, 2, 3, 4, 5}, {1, 50, 100}}, {{2, 4}, {1}}, {{5}, {100}}, {{1}, {}}, {{3}, {7, 8, 9}},
  };
  for (const auto& ticks : kTicks) {
    for (int k = 1; k <= catalogue.countryCount; ++k) {
      catalogue.countries[k].selected = false;
    }
    for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = false;
    for (const int k : ticks.countries) catalogue.countries[k].selected = true;
    for (const int k : ticks.years) catalogue.yearSelected[k] = true;
    // The walk reads from where the file stands, so each round has to start it from the top again.
    dataFile.OpenRead();
    const std::int16_t lastCountry = LastCountry(catalogue);
    std::vector<long> told;
    ForEachTickedLine(dataFile, catalogue, lastCountry, {}, [&](std::string_view, long number) {
      told.push_back(number);
      return true;
    });
    std::vector<long> picked;
    const long last = LastLineRead(catalogue, lastCountry);
    for (long n = 1; n <= long{data.countries} * data.years; ++n) {
      if (IsTickedLine(catalogue, n)) picked.push_back(n);
    }
    EXPECT_EQ(told, picked);
    EXPECT_EQ(long{lastCountry} * 101, last);
    EXPECT_TRUE(picked.empty() || picked.back() <= last);
  }
}

TEST_F(ExtractionTest, ShortDataFileAndOverlongLines) {
  std::vector<std::string> lines = {kLines[0], kLines[1] + std::string(300, '9') + " 1", kLines[2],
                                    kLines[3]};
  Use(kIndex, Joined(lines));
  TickAll();
  keys.Type("out.asc\r").Type("n");
  Run();
  std::string expected = Joined({
      "1  \"New Zealand\"  1990    12.5     3.25   100.0     .",
      "2  \"New Zealand\"  1991    13.0     3.30   101.2     4" + std::string(29, '9'),
      "3  \"New Zealand\"  1992    13.4     .      102.9     5",
      "4  \"Australia\"  1990    20.1     17.0    99.0     1",
  });
  // Three countries of three years ask for nine lines and the file has four; the other five are
  // read as empty and written as a pair of quotes.
  for (int missing = 1; missing <= 5; ++missing) expected += "\"\"\r\n";
  EXPECT_EQ(expected, GetFile("out.asc"));
}

TEST_F(ExtractionTest, SameNameIsRefusedAndGivingUpRewindsTheDataFile) {
  UseSmall();
  TickAll();
  ReadAhead();
  RecordScreens();
  // Both spellings lead to the same file. Each x is the key taken after a refusal, and the bare
  // Enter gives the empty name that ends the run before the header question.
  keys.Type("zem56.asc\r").Type("x").Type("./zem56.asc\r").Type("x").Enter();
  Run();
  EXPECT_TRUE(Asked("The file cannot be the same as the input file."));
  EXPECT_FALSE(Asked("List variable names"));
  // ReadAhead had left the file at the third line, so getting the first one shows that it was
  // opened again.
  EXPECT_EQ(kLines[0], NextDataLine());
}

TEST_F(ExtractionTest, ExistingFileKeptOnNo) {
  UseSmall();
  TickAll();
  PutFile("old.asc", "keep me\r\n");
  ReadAhead();
  RecordScreens();
  keys.Type("old.asc\r").Type("n");
  Run();
  EXPECT_EQ("keep me\r\n", GetFile("old.asc"));
  EXPECT_FALSE(Asked("List variable names"));
  EXPECT_EQ(kLines[0], NextDataLine());
}

TEST_F(ExtractionTest, ExistingFileReplacedOnYes) {
  UseSmall();
  Tick({2}, {1}, {2});
  PutFile("old.asc", "a longer file that must be emptied first\r\n");
  ReadAhead();
  // The y agrees to overwrite, the n declines the header. The old text is longer than the one line
  // written, so a file not emptied would show its remains.
  keys.Type("old.asc\r").Type("y").Type("n");
  Run();
  EXPECT_EQ("4  \"Australia\"  1990    17.0\r\n", GetFile("old.asc")) << "read from the start";
}

TEST_F(ExtractionTest, FailedCreationAndNoReopensTheDataFile) {
  UseSmall();
  TickAll();
  ReadAhead();
  RecordScreens();
  keys.Type("no/such/folder.asc\r").Type("n");
  Run();
  EXPECT_TRUE(Asked("File error.\nTry again? (y/n)"));
  EXPECT_FALSE(Asked("List variable names"));
  ASSERT_TRUE(dataFile.IsOpen());
  EXPECT_EQ(kLines[0], NextDataLine());
}

TEST_F(ExtractionTest, FailedCreationAndYesAsksAgain) {
  UseSmall();
  Tick({3}, {3}, {1});
  keys.Type("no/such/folder.asc\r").Type("y").Type("out.asc\r").Type("n");
  Run();
  EXPECT_EQ("9  \"Fiji\"  1992     1.2\r\n", GetFile("out.asc"));
}

TEST_F(ExtractionTest, UnwritableFolderIsAFileError) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind the superuser";
  UseSmall();
  TickAll();
  // The folder can be read and entered, but no file can be made in it.
  ASSERT_EQ(0, mkdir("locked", 0555));
  RecordScreens();
  keys.Type("locked/out.asc\r").Type("n");
  Run();
  EXPECT_TRUE(Asked("File error.\nTry again? (y/n)"));
  EXPECT_EQ(kLines[0], NextDataLine());
}

TEST_F(ExtractionTest, FullDeviceStopsWithError101) {
  if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  UseSmall();
  TickAll();
  // The device opens normally and its writes fail for lack of space, so the error comes from the
  // output and not from the prompt. The second y asks for the header.
  keys.Type("/dev/full\r").Type("y").Type("y");  // it exists: overwrite it
  try {
    Run();
    ADD_FAILURE() << "the run ended normally";
  } catch (const RunTimeError& error) {
    EXPECT_EQ(101, error.code);
  }
}

TEST_F(ExtractionTest, DiskFillingKeepsEveryWholeLineWrittenBeforeIt) {
  FixtureDataSet data;
  data.countries = 60;
  data.years = 30;
  data.variables = 12;
  Use(data);
  TickAll();
  const std::string all = data.Data();
  constexpr rlim_t kRoom = 50000;  // less than one buffer, and not a whole number of lines
  ASSERT_GT(all.size(), 2 * TextFile::kBufferSize);
  keys.Type("out.asc\r").Type("n");
  // The child inherits the keys typed above and works in the same folder, so the parent finds the
  // output it left.
  EXPECT_EXIT(RunWithRoomFor(kRoom), ::testing::ExitedWithCode(101), "");
  // Cut back to the end of the last line that fitted whole.
  EXPECT_EQ(all.substr(0, all.rfind("\r\n", kRoom - 2) + 2), GetFile("out.asc"));
}

TEST(ProgressTest, PercentRoundsHalfUpInTwoColumns) {
  const struct {
    int j, lastCountry;
    const char* shown;
  } kCases[] = {
      {10, 16, "63"}, {10, 125, " 8"},  {120, 125, "96"}, {10, 10, "100"},
      {10, 20, "50"}, {10, 2000, " 1"}, {10, 3000, " 0"}, {240, 250, "96"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(c.shown, ProgressPercent(c.j, c.lastCountry)) << c.j << "/" << c.lastCountry;
  }
}

TEST_F(ExtractionTest, ProgressShowsAtEveryTenthCountryAfterTheTitle) {
  const struct {
    int lastCountry;
    const char* row3;  // after the run: the last progress shown
  } kCases[] = {
      {9, "Subsetting data..."},
      {10, "Subsetting data...100 Percent Complete..."},
      {16, "Subsetting data...63 Percent Complete..."},
      {125, "Subsetting data...96 Percent Complete..."},
  };
  FixtureDataSet data;
  data.countries = 130;
  data.years = 1;
  data.variables = 1;
  Use(data);
  Tick({}, {1}, {1});
  // Made beforehand so that the first round is also asked about overwriting and the same keys suit
  // every round.
  PutFile("out.asc", "");
  for (const auto& c : kCases) {
    for (int k = 1; k <= catalogue.countryCount; ++k) catalogue.countries[k].selected = false;
    catalogue.countries[c.lastCountry].selected = true;
    keys.Type("out.asc\r").Type("y").Type("n");
    Run();
    EXPECT_EQ(c.row3, console.screen().RowText(3)) << c.lastCountry;
    // A key left over would be taken as an answer in the next round.
    EXPECT_EQ(0u, keys.remaining());
  }
}

TEST_F(ExtractionTest, ShowProgressWritesFromColumn19) {
  // The title takes 18 columns, so the number starts at 19. 10 of 125 is 8, and its leading blank
  // covers the 9 of the old 96.
  console.GotoXY(1, 3);
  console.Write("Subsetting data...96 Percent Complete...");
  ShowProgress(console, 10, 125);
  EXPECT_EQ("Subsetting data... 8 Percent Complete...", console.screen().RowText(3));
}

}  // namespace
