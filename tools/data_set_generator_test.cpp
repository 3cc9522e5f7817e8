// Tests of the data set generator: the committed sample is what it makes, it makes the same
// bytes every time, and the largest data set the tables hold reads back against its index;
// and of make_dataset, its command line, run as a process.
#include "tools/data_set_generator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "dataset/catalogue.h"
#include "dataset/test_catalogue.h"
#include "testing/data_set_check.h"
#include "testing/run_program.h"
#include "testing/scratch_folder.h"

namespace {

// When this fails after a deliberate change to the generator, rewrite the sample with
// `ninja regenerate_sample` and commit it.
TEST(DataSetGeneratorTest, CommittedSampleIsWhatTheGeneratorMakes) {
  const std::string dir = ZEM56_SAMPLE_DIR;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both files whole; the data file
  // alone has 150 x 45 = 6750 lines.
  EXPECT_TRUE(GetFile(dir + "/ZEM56.IDX") == MakeIndexFile(SampleShape()));
  EXPECT_TRUE(GetFile(dir + "/zem56.asc") == MakeDataFile(SampleShape()));
}

TEST(DataSetGeneratorTest, TheSeedDecidesTheValuesAlone) {
  DataSetShape shape{12, 5, 7, 1980, 1};
  const std::string first = MakeDataFile(shape);
  EXPECT_EQ(first, MakeDataFile(shape));
  shape.seed = 2;
  EXPECT_NE(first, MakeDataFile(shape));
  // The index ignores the seed: country codes are mixed from a fixed constant, and names come from
  // the tables. Seeds 2 and 1 must therefore give equal bytes here.
  EXPECT_EQ(MakeIndexFile(shape), MakeIndexFile(DataSetShape{12, 5, 7, 1980, 1}));
}

TEST(DataSetGeneratorTest, LargestDataSetReadsBackAgainstItsIndex) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  // This shape strains the layout: 250 x 100 = 25000 lines fill the five-digit line number, and
  // the 226 characters after the 29-character prefix must hold 50 columns, each with at least one
  // blank.
  ASSERT_EQ(WriteDataSet(dir.path(), LargestShape()), "");
  EXPECT_TRUE(MatchesItsIndex(dir.path()));
  const Catalogue catalogue = CatalogueIn(dir.path());
  // The generator keeps its own limits of 250, 100 and 50, apart from the catalogue's, so these
  // checks fail if one side changes alone.
  EXPECT_EQ(catalogue.countryCount, Catalogue::kMaxCountries);
  EXPECT_EQ(catalogue.yearCount, Catalogue::kMaxYears);
  EXPECT_EQ(catalogue.variableCount, Catalogue::kMaxVariables);
}

TEST(DataSetGeneratorTest, SmallestDataSetReadsBackAgainstItsIndex) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  // 9999 is the last first year allowed, and only for a single year: 9999 - (1 - 1).
  ASSERT_EQ(WriteDataSet(dir.path(), DataSetShape{1, 1, 1, 9999, 3}), "");
  EXPECT_TRUE(MatchesItsIndex(dir.path()));
  EXPECT_EQ(CatalogueIn(dir.path()).firstYear, 9999);
}

TEST(DataSetGeneratorTest, RefusesShapesTheTablesCannotHold) {
  // Each shape breaks one limit. With 45 years the last valid first year is 9999 - 44 = 9955, so
  // 9960 would run to 10004. INT_MAX shows that the check does not overflow by adding to the first
  // year.
  const DataSetShape bad[] = {
      {0, 45, 30, 1950, 1},    {251, 45, 30, 1950, 1}, {150, 0, 30, 1950, 1},
      {150, 101, 30, 1950, 1}, {150, 45, 0, 1950, 1},  {150, 45, 51, 1950, 1},
      {150, 45, 30, 999, 1},   {150, 45, 30, 9960, 1}, {150, 45, 30, INT_MAX, 1},
  };
  for (const DataSetShape& shape : bad) {
    EXPECT_NE(CheckShape(shape), "") << shape.countries << " " << shape.years << " "
                                     << shape.variables << " " << shape.firstYear;
  }
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  EXPECT_NE(WriteDataSet(dir.path(), bad[0]), "");
  // Here the shape is valid, so the failure has to come from the stream, which does not create
  // missing folders.
  EXPECT_NE(WriteDataSet(dir.path() + "/no/such/dir", SampleShape()), "");
}

// What make_dataset writes into a folder: each file's size, or nothing.
std::vector<std::string> Written(const std::string& dir) {
  // Collects entry names, not sizes. A missing folder gives the same empty list as an empty one,
  // and the names are sorted because directory iteration has no set order.
  std::vector<std::string> names;
  if (!std::filesystem::is_directory(dir)) return names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(MakeDataSetTest, HelpNamesTheSizesItCanMake) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  for (const char* help : {"--help", "-h"}) {
    SCOPED_TRACE(help);
    // The option follows a folder name, so help must win over writing a data set there.
    const ProgramRun run = RunProgram({"data", help}, dir.path());
    EXPECT_EQ(0, run.status);
    EXPECT_EQ("", run.err);
    EXPECT_EQ("Usage: make_dataset DIR [largest | COUNTRIES YEARS VARIABLES FIRST_YEAR [SEED]]",
              run.firstOutputLine());
    EXPECT_NE(std::string::npos,
              run.out.find("make_dataset DIR largest   the largest data set the program holds:\n"
                           "                             250 countries, 100 years from 1900, 50 "
                           "variables\n"));
    EXPECT_TRUE(Written(dir.File("data")).empty()) << "nothing written";
  }
}

TEST(MakeDataSetTest, MakesTheFolderAndTheSizeAsked) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  // WriteDataSet needs an existing folder, so the program has to create this one first.
  const ProgramRun run = RunProgram({"new", "3", "2", "4", "1990", "7"}, dir.path());
  EXPECT_EQ(0, run.status);
  EXPECT_EQ("", run.err);
  EXPECT_TRUE(GetFile(dir.File("new/ZEM56.IDX")) == MakeIndexFile({3, 2, 4, 1990, 7}));
  EXPECT_TRUE(GetFile(dir.File("new/zem56.asc")) == MakeDataFile({3, 2, 4, 1990, 7}));
  // The second run meets a folder that already holds a small data set and must replace it
  // completely.
  EXPECT_EQ(0, RunProgram({"new", "largest"}, dir.path()).status);
  EXPECT_TRUE(GetFile(dir.File("new/zem56.asc")) == MakeDataFile(LargestShape()));
}

// Arguments make_dataset refuses: status 2, one line that says why, and no file written.
TEST(MakeDataSetTest, RefusesBadArgumentsWithOneLine) {
  struct Case {
    std::vector<std::string> args;
    const char* line;
  };
  // 4294967297 is 2^32 + 1, which would become a valid count of 1 if cut to 32 bits, so the
  // refusal shows that large numbers are not wrapped.
  const Case kCases[] = {
      {{}, "make_dataset: name the folder to write the data set into"},
      {{"--bogus"}, "make_dataset: unknown option --bogus"},
      {{"data", "-x"}, "make_dataset: unknown option -x"},
      {{"data", "huge"},
       "make_dataset: \"huge\" is no size; give largest, or COUNTRIES YEARS VARIABLES FIRST_YEAR"},
      {{"data", "10", "20"},
       "make_dataset: a size of your own is four numbers, COUNTRIES YEARS VARIABLES FIRST_YEAR, "
       "and a SEED if you like; 2 given"},
      {{"data", "10", "x", "5", "1990"}, "make_dataset: YEARS \"x\" is not a whole number"},
      {{"data", "251", "10", "5", "1990"},
       "make_dataset: that size cannot be made: countries: 1 to 250"},
      {{"data", "4294967297", "10", "5", "1990"},
       "make_dataset: that size cannot be made: countries: 1 to 250"},
      {{"data", "10", "10", "5", "1990", "-1"}, "make_dataset: SEED \"-1\" is below 0"},
      {{"file", "largest"}, "make_dataset: \"file\" is not a folder"},
  };
  for (const Case& c : kCases) {
    ScratchFolder dir;
    ASSERT_TRUE(dir.ok());
    // This file serves the last case, where a plain file stands in the folder's place, and is the
    // one entry expected afterwards in every case.
    dir.Put("file", "not a folder");
    const ProgramRun run = RunProgram(c.args, dir.path());
    SCOPED_TRACE(c.line);
    EXPECT_EQ(2, run.status);
    EXPECT_EQ(std::string(c.line) + ". Try 'make_dataset --help'.\n", run.err);
    EXPECT_EQ("", run.out);
    // Comparing the whole listing also catches a folder such as data created before the arguments
    // were refused.
    EXPECT_EQ(std::vector<std::string>{"file"}, Written(dir.path())) << "nothing written";
  }
}

}  // namespace
