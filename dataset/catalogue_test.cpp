// Tests of the catalogue load from small index files written into a temporary directory.
#include "dataset/catalogue.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "stop/run_time_error.h"
#include "testing/scratch_folder.h"

namespace {

// The records of the two-country, three-variable example: a blank and 33 characters for
// the countries (the blank is the first character of the first code), 18 for the variables.
const std::string kRecords2x3 =
    " 12First country 345Second country"
    "POP   GDP   INFL  ";

struct Loaded {
  Catalogue catalogue;
  bool indexClosed = false;
};

class CatalogueTest : public ::testing::Test {
 protected:
  // Loads the catalogue from an index file holding bytes, into a catalogue whose every tick
  // was set beforehand, so that the test sees which ones the load clears.
  Loaded Load(const std::string& bytes) {
    Loaded loaded;
    Catalogue& c = loaded.catalogue;
    for (int k = 1; k <= Catalogue::kMaxCountries; ++k) c.countries[k].selected = true;
    for (int k = 1; k <= Catalogue::kMaxVariables; ++k) c.variables[k].selected = true;
    for (int k = 1; k <= Catalogue::kMaxYears; ++k) c.yearSelected[k] = true;
    TextFile index;
    index.Assign(dir_.Put("ZEM56.IDX", bytes));
    index.OpenRead();
    LoadCatalogue(index, c);
    loaded.indexClosed = !index.IsOpen();
    return loaded;
  }

  ScratchFolder dir_;
};

void ExpectTwoByThree(const Catalogue& c) {
  EXPECT_EQ(c.countryCount, 2);
  EXPECT_EQ(c.variableCount, 3);
  EXPECT_EQ(c.yearCount, 4);
  EXPECT_EQ(c.firstYear, 1990);
  EXPECT_EQ(c.countries[1].code, " 12");
  EXPECT_EQ(c.countries[1].name, "First country ");
  EXPECT_EQ(c.countries[2].code, "345");
  EXPECT_EQ(c.countries[2].name, "Second country");
  EXPECT_EQ(c.variables[1].name, "POP   ");
  EXPECT_EQ(c.variables[2].name, "GDP   ");
  EXPECT_EQ(c.variables[3].name, "INFL  ");
}

TEST_F(CatalogueTest, LoadsTheTwoCountryThreeVariableExample) {
  ASSERT_TRUE(dir_.ok());
  const Loaded loaded = Load("2 3 4 1990" + kRecords2x3);
  const Catalogue& c = loaded.catalogue;
  ExpectTwoByThree(c);
  EXPECT_EQ(c.linesPerCountry, 4);
  EXPECT_TRUE(c.catalogueLoaded);
  EXPECT_TRUE(loaded.indexClosed);
  for (int k = 1; k <= 2; ++k) EXPECT_FALSE(c.countries[k].selected) << "country " << k;
  for (int k = 1; k <= 3; ++k) EXPECT_FALSE(c.variables[k].selected) << "variable " << k;
  for (int k = 1; k <= 4; ++k) EXPECT_FALSE(c.yearSelected[k]) << "year " << k;
  EXPECT_EQ(c.YearOf(4), 1993);
}

TEST_F(CatalogueTest, NumbersMayStandOnLinesOfTheirOwn) {
  ASSERT_TRUE(dir_.ok());
  ExpectTwoByThree(Load("2\r\n3\r\n\t4\r\n  1990" + kRecords2x3).catalogue);
}

// What ended the first year is the first code character, so a line end there empties every
// field after it: a read never passes a CR.
TEST_F(CatalogueTest, LineEndAfterTheFirstYearEmptiesEveryRecord) {
  ASSERT_TRUE(dir_.ok());
  const Catalogue c = Load("2 3 4 1990\r\n" + kRecords2x3).catalogue;
  EXPECT_EQ(c.countryCount, 2);
  EXPECT_EQ(c.variableCount, 3);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(c.countries[k].code, "") << k;
    EXPECT_EQ(c.countries[k].name, "") << k;
  }
  for (int k = 1; k <= 3; ++k) EXPECT_EQ(c.variables[k].name, "") << k;
  EXPECT_TRUE(c.catalogueLoaded);
}

TEST_F(CatalogueTest, LineFeedIsAnOrdinaryCharacterAndACrStopsTheRest) {
  ASSERT_TRUE(dir_.ok());
  const Catalogue c = Load(
                          "2 1 1 1990 12Line\nFeed     \r345Second country"
                          "POP   ")
                          .catalogue;
  EXPECT_EQ(c.countries[1].name, "Line\nFeed     ");
  EXPECT_EQ(c.countries[2].code, "");
  EXPECT_EQ(c.countries[2].name, "");
  EXPECT_EQ(c.variables[1].name, "");
}

TEST_F(CatalogueTest, FileEndingEarlyGivesEmptyFieldsAndZeros) {
  ASSERT_TRUE(dir_.ok());
  {
    const Loaded loaded = Load("2 3 4 1990");
    const Catalogue& c = loaded.catalogue;
    EXPECT_EQ(c.countryCount, 2);
    EXPECT_EQ(c.countries[1].code, "");
    EXPECT_EQ(c.countries[2].name, "");
    EXPECT_EQ(c.variables[3].name, "");
    EXPECT_TRUE(c.catalogueLoaded);
    EXPECT_TRUE(loaded.indexClosed);
  }
  {
    const Catalogue c = Load("2 3 4 1990 12First c").catalogue;
    EXPECT_EQ(c.countries[1].code, " 12");
    EXPECT_EQ(c.countries[1].name, "First c");
    EXPECT_EQ(c.countries[2].code, "");
  }
  {
    const Catalogue c = Load("7 5").catalogue;
    EXPECT_EQ(c.countryCount, 7);
    EXPECT_EQ(c.variableCount, 5);
    EXPECT_EQ(c.yearCount, 0);
    EXPECT_EQ(c.firstYear, 0);
  }
  {
    // Nothing after the end-of-file mark is read, not even the numbers.
    const Catalogue c = Load("2 3\x1a 4 1990" + kRecords2x3).catalogue;
    EXPECT_EQ(c.variableCount, 3);
    EXPECT_EQ(c.yearCount, 0);
    EXPECT_EQ(c.firstYear, 0);
    EXPECT_EQ(c.countries[1].code, "");
  }
}

// An index with `countries` country records (codes "  1".., names "C0001"..) and `variables`
// variable records (" V0001"..) after a header that declares the given counts. Every record
// begins with a blank, so whichever comes first ends the first year.
std::string IndexWith(int declaredCountries, int declaredVariables, int declaredYears,
                      int countries, int variables) {
  std::string bytes = std::to_string(declaredCountries) + " " + std::to_string(declaredVariables) +
                      " " + std::to_string(declaredYears) + " 1950";
  char record[32];
  for (int k = 1; k <= countries; ++k) {
    std::snprintf(record, sizeof record, "%3dC%04d         ", k % 1000, k);
    bytes += std::string(record, 17);
  }
  for (int k = 1; k <= variables; ++k) {
    std::snprintf(record, sizeof record, " V%04d", k);
    bytes += std::string(record, 6);
  }
  return bytes;
}

struct CountCase {
  int countries, variables, years;             // declared
  int countryCount, variableCount, yearCount;  // loaded
  int linesPerCountry;
};

TEST_F(CatalogueTest, CountsBeyondTheTablesAreClampedAndTheRecordsStayAligned) {
  ASSERT_TRUE(dir_.ok());
  const CountCase cases[] = {
      {0, 0, 0, 0, 0, 0, 0},
      {-5, -5, -5, 0, 0, 0, 0},
      {1000, 1000, 1000, 250, 50, 100, 1000},
      {32767, 32767, 32767, 250, 50, 100, 32767},
      {251, 51, 101, 250, 50, 100, 101},
      {250, 50, 100, 250, 50, 100, 100},
      {-5, 3, 40, 0, 3, 40, 40},
  };
  for (const CountCase& cc : cases) {
    SCOPED_TRACE(std::to_string(cc.countries) + " " + std::to_string(cc.variables) + " " +
                 std::to_string(cc.years));
    // The file holds the declared records (at most 300 countries, then 60 variables).
    const int countries = std::min(std::max(cc.countries, 0), 300);
    const int variables = std::min(std::max(cc.variables, 0), 60);
    const Catalogue c =
        Load(IndexWith(cc.countries, cc.variables, cc.years, countries, variables)).catalogue;
    EXPECT_EQ(c.countryCount, cc.countryCount);
    EXPECT_EQ(c.variableCount, cc.variableCount);
    EXPECT_EQ(c.yearCount, cc.yearCount);
    EXPECT_EQ(c.linesPerCountry, cc.linesPerCountry);
    EXPECT_EQ(c.declared.countryCount, cc.countries);
    EXPECT_EQ(c.declared.yearCount, cc.years);
    EXPECT_TRUE(c.catalogueLoaded);
    if (cc.countryCount > 0) {
      EXPECT_EQ(c.countries[1].code, "  1");
      EXPECT_EQ(c.countries[1].name, "C0001         ");
      char last[32];
      std::snprintf(last, sizeof last, "C%04d         ", cc.countryCount);
      EXPECT_EQ(c.countries[cc.countryCount].name, last);
    }
    // When the records of dropped countries are read all the same, the variables line up
    // only if those records, and no more, were consumed.
    if (cc.variableCount > 0 && cc.countries <= 300) {
      EXPECT_EQ(c.variables[1].name, " V0001");
      char last[32];
      std::snprintf(last, sizeof last, " V%04d", cc.variableCount);
      EXPECT_EQ(c.variables[cc.variableCount].name, last);
    }
  }
}

TEST_F(CatalogueTest, ANumberThatIsNotAnIntegerStopsWithError106) {
  ASSERT_TRUE(dir_.ok());
  const char* headers[] = {"2 x3 4 1990", "2 3 4 19a0", "2 3 4.5 1990", "- 3 4 1990",
                           "2 3 4 32768"};
  for (const char* header : headers) {
    SCOPED_TRACE(header);
    int code = 0;
    try {
      Load(std::string(header) + kRecords2x3);
    } catch (const RunTimeError& error) {
      code = error.code;
    }
    EXPECT_EQ(code, 106);
  }
}

TEST_F(CatalogueTest, SignedNumbersAreIntegers) {
  ASSERT_TRUE(dir_.ok());
  const Catalogue c = Load("+2 3 4 -32768" + kRecords2x3).catalogue;
  EXPECT_EQ(c.countryCount, 2);
  EXPECT_EQ(c.firstYear, -32768);
  EXPECT_EQ(c.countries[2].name, "Second country");
}

}  // namespace
