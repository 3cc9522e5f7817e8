// The bundled sample data set, read back through the catalogue load and the field scanner.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dataset/catalogue.h"
#include "dataset/data_files.h"
#include "dataset/field_scanner.h"
#include "dataset/test_catalogue.h"
#include "testing/current_folder.h"
#include "testing/data_set_check.h"

namespace {

// Checks the sample data set in the folder that the build names in ZEM56_SAMPLE_DIR. The tests go
// from the files towards the program: first the data file against its index, then the loaded
// catalogue, then each value of each data line, last the opening by bare file names. They share
// only the folder's path, so they can run in any order.
const std::string kSampleDir = ZEM56_SAMPLE_DIR;

TEST(SampleDataTest, DataFileMatchesItsIndex) { EXPECT_TRUE(MatchesItsIndex(kSampleDir)); }

TEST(SampleDataTest, CatalogueHasTheSampleShape) {
  const Catalogue c = CatalogueIn(kSampleDir);
  EXPECT_EQ(c.countryCount, 150);
  EXPECT_GE(c.yearCount, 40);
  EXPECT_EQ(c.variableCount, 30);
  // The load cuts counts to its tables' sizes; equality with the declared counts shows that
  // nothing was cut here.
  EXPECT_EQ(c.declared.countryCount, c.countryCount);
  EXPECT_EQ(c.declared.yearCount, c.yearCount);
  EXPECT_EQ(c.declared.variableCount, c.variableCount);

  std::set<std::string> codes, names, variables;
  // Entries are numbered from 1, so the loop includes countryCount itself.
  for (int k = 1; k <= c.countryCount; ++k) {
    EXPECT_EQ(c.countries[k].code.size(), 3u) << k;
    EXPECT_EQ(c.countries[k].name.size(), 14u) << k;
    EXPECT_NE(c.countries[k].name[0], ' ') << k;
    codes.insert(c.countries[k].code.str());
    names.insert(c.countries[k].name.str());
  }
  for (int k = 1; k <= c.variableCount; ++k) {
    EXPECT_EQ(c.variables[k].name.size(), 6u) << k;
    EXPECT_NE(c.variables[k].name[0], ' ') << k;
    variables.insert(c.variables[k].name.str());
  }
  // A set drops duplicates, so a repeated code would leave fewer than 150.
  EXPECT_EQ(codes.size(), 150u);
  EXPECT_EQ(names.size(), 150u);
  EXPECT_EQ(variables.size(), 30u);
}

TEST(SampleDataTest, SomeValuesAreMissing) {
  const Catalogue c = CatalogueIn(kSampleDir);
  TextFile data;
  data.Assign(kSampleDir + "/zem56.asc");
  data.OpenRead();
  long values = 0, missing = 0;
  while (!data.Eof()) {
    DataLine line;
    data.ReadLine(line);
    LineCursor cursor(line.view());
    std::int16_t count = 0;
    // Line number, quoted name and year come before the values and must be taken first.
    cursor.NextField(count);
    cursor.NextQuotedField(count);
    cursor.NextField(count);
    // An empty field marks the end of the line, so a missing value has to be written as "." to be
    // counted.
    for (std::string_view field = cursor.NextField(count); !field.empty();
         field = cursor.NextField(count)) {
      ++values;
      if (field == ".") ++missing;
    }
  }
  data.Close();
  // With 40 years this is 150 * 40 * 30 = 180000. A line longer than the 255 characters a read
  // keeps would lose values and make the total fall short.
  EXPECT_EQ(values, 150L * c.yearCount * 30);
  EXPECT_GT(missing, values / 100);
  EXPECT_LT(missing, values / 5);
}

// The program run in sample/ finds both files there.
TEST(SampleDataTest, OpensFromItsDirectory) {
  const CurrentFolder sample(kSampleDir);
  ASSERT_TRUE(sample.ok()) << kSampleDir;
  FileName name;
  TextFile dataFile, indexFile;
  Catalogue catalogue;
  const MissingDataFile missing = OpenDataFiles(name, dataFile, indexFile, catalogue);
  EXPECT_EQ(missing, MissingDataFile::kNone);
  EXPECT_EQ(name, "zem56.asc");
  EXPECT_TRUE(catalogue.dataFileOpen);
  EXPECT_EQ(dataFile.path(), "zem56.asc");
  EXPECT_EQ(indexFile.path(), "ZEM56.IDX");
}

}  // namespace
