// Tests of the data set generator: the committed sample is what it makes, it makes the same
// bytes every time, and the largest data set the tables hold reads back against its index.
#include "tools/data_set_generator.h"

#include <gtest/gtest.h>

#include <string>

#include "dataset/catalogue.h"
#include "dataset/test_catalogue.h"
#include "testing/data_set_check.h"
#include "testing/scratch_folder.h"

namespace {

// When this fails after a deliberate change to the generator, rewrite the sample with
// `ninja regenerate_sample` and commit it.
TEST(DataSetGeneratorTest, CommittedSampleIsWhatTheGeneratorMakes) {
  const std::string dir = ZEM56_SAMPLE_DIR;
  EXPECT_TRUE(GetFile(dir + "/ZEM56.IDX") == MakeIndexFile(SampleShape()));
  EXPECT_TRUE(GetFile(dir + "/zem56.asc") == MakeDataFile(SampleShape()));
}

TEST(DataSetGeneratorTest, TheSeedDecidesTheValuesAlone) {
  DataSetShape shape{12, 5, 7, 1980, 1};
  const std::string first = MakeDataFile(shape);
  EXPECT_EQ(first, MakeDataFile(shape));
  shape.seed = 2;
  EXPECT_NE(first, MakeDataFile(shape));
  EXPECT_EQ(MakeIndexFile(shape), MakeIndexFile(DataSetShape{12, 5, 7, 1980, 1}));
}

TEST(DataSetGeneratorTest, LargestDataSetReadsBackAgainstItsIndex) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(WriteDataSet(dir.path(), LargestShape()), "");
  EXPECT_TRUE(MatchesItsIndex(dir.path()));
  const Catalogue catalogue = CatalogueIn(dir.path());
  EXPECT_EQ(catalogue.countryCount, Catalogue::kMaxCountries);
  EXPECT_EQ(catalogue.yearCount, Catalogue::kMaxYears);
  EXPECT_EQ(catalogue.variableCount, Catalogue::kMaxVariables);
}

TEST(DataSetGeneratorTest, SmallestDataSetReadsBackAgainstItsIndex) {
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  ASSERT_EQ(WriteDataSet(dir.path(), DataSetShape{1, 1, 1, 9999, 3}), "");
  EXPECT_TRUE(MatchesItsIndex(dir.path()));
  EXPECT_EQ(CatalogueIn(dir.path()).firstYear, 9999);
}

TEST(DataSetGeneratorTest, RefusesShapesTheTablesCannotHold) {
  const DataSetShape bad[] = {
      {0, 45, 30, 1950, 1},  {251, 45, 30, 1950, 1}, {150, 0, 30, 1950, 1}, {150, 101, 30, 1950, 1},
      {150, 45, 0, 1950, 1}, {150, 45, 51, 1950, 1}, {150, 45, 30, 999, 1}, {150, 45, 30, 9960, 1},
  };
  for (const DataSetShape& shape : bad) {
    EXPECT_NE(CheckShape(shape), "") << shape.countries << " " << shape.years << " "
                                     << shape.variables << " " << shape.firstYear;
  }
  ScratchFolder dir;
  ASSERT_TRUE(dir.ok());
  EXPECT_NE(WriteDataSet(dir.path(), bad[0]), "");
  EXPECT_NE(WriteDataSet(dir.path() + "/no/such/dir", SampleShape()), "");
}

}  // namespace
