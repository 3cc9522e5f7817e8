// Selections against a small catalogue: the ticks each -c, -y or -v list gives, or its one
// error line, with nothing ticked then.
#include "cli/selection.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dataset/padding.h"
#include "dataset/test_catalogue.h"

namespace {

// Codes and names as the index file pads them, one name holding a comma, one cut at its 14
// characters, and entries whose names hold the characters of a pattern.
const std::vector<std::pair<const char*, const char*>> kCountries = {
    {"  2", "Afghanistan   "}, {"DEU", "Germany       "}, {"GHA", "Ghana         "},
    {"GRC", "Greece        "}, {"KOR", "Korea, Rep.   "}, {"PRK", "Korea         "},
    {"TTO", "Trinidad & Tob"}, {"SEN", "Senegal       "}, {"SGP", "Singapore     "},
    {"X*Y", "Star*Land     "}, {"Q?1", "Isle [North]  "},
};
const std::vector<const char*> kVariables = {"POP   ", "GDP   ", "GDPPC ",
                                             "LIFEXP", "GDP*  ", "GDP2  "};

struct TickCase {
  const char* name;
  char list;                       // 'c', 'y' or 'v'
  std::vector<std::string> given;  // the values of the option, given once or more often
  std::set<int> ticked;            // the entries ticked, by number; years by year
  const char* error = nullptr;     // the message instead, when the list is refused
  int firstYear = 1990;            // of the five years
};

void PrintTo(const TickCase& c, std::ostream* out) { *out << c.name; }

const TickCase kTickCases[] = {
    // Exact names and codes, without regard to letter case and padding, as ever.
    {"CodeWithoutItsPadding", 'c', {"2"}, {1}},
    {"CodesAndNamesInAnyCase", 'c', {"deu, GHANA ,Greece"}, {2, 3, 4}},
    {"NameWithAComma", 'c', {"Korea, Rep.,korea"}, {5, 6}},
    {"CodeHoldingAStarAsAPattern", 'c', {"x*y"}, {10}},
    {"AllAndMore", 'c', {"all", "DEU"}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
    {"VariablesByName", 'v', {"pop,Gdp"}, {1, 2}},

    // Patterns, matched against codes and names without their padding, in any letter case.
    {"PatternOverNames", 'c', {"s*"}, {8, 9, 10}},
    {"PatternOverCodes", 'c', {"G??"}, {3, 4}},
    {"PatternOverCodesAndNames", 'c', {"*a"}, {3, 6}},
    {"PatternWithABracket", 'c', {"[gd]*e*"}, {2, 4}},
    {"PatternBesideNames", 'c', {"Afghanistan", "K*"}, {1, 5, 6}},
    // A comma ends a pattern; ? stands for the comma of a name.
    {"CommaEndsAPattern", 'c', {"Korea*,Senegal"}, {5, 6, 8}},
    {"QuestionMarkForAComma", 'c', {"korea? r*"}, {5}},
    {"VariablePattern", 'v', {"GDP*"}, {2, 3, 5, 6}},
    {"VariablePatternOfOneCharacter", 'v', {"gdp?"}, {5, 6}},
    // The characters of a pattern, named as themselves in brackets or after a backslash.
    {"StarInBrackets", 'v', {"gdp[*]"}, {5}},
    {"StarAfterABackslash", 'v', {"GDP\\*"}, {5}},
    {"BracketsInBrackets", 'c', {"isle [[]north]"}, {11}},
    {"NameHoldingAStar", 'c', {"star[*]land"}, {10}},

    // Nothing matched: the item named, and up to three close entries offered.
    {"PatternMatchingNothing",
     'c',
     {"DEU", "Z*"},
     {},
     "-c \"Z*\" matches no country's code or name; zem56 list countries shows them"},
    {"VariablePatternMatchingNothing",
     'v',
     {"pop,*x"},
     {},
     "-v \"*x\" matches no variable's name; zem56 list variables shows them"},
    {"Misspelt",
     'c',
     {"Germny"},
     {},
     "-c \"Germny\" is no country's code or name; did you mean \"Germany\"?"},
    {"MisspeltCode",
     'c',
     {"DEX"},
     {},
     "-c \"DEX\" is no country's code or name; did you mean \"DEU\" or \"SEN\"?"},
    {"TwoEditsAway",
     'c',
     {"Grece,Ghanaa"},
     {},
     "-c \"Grece\" is no country's code or name; did you mean \"Greece\"?"},
    {"SwappedLetters",
     'c',
     {"Sengeal"},
     {},
     "-c \"Sengeal\" is no country's code or name; did you mean \"Senegal\"?"},
    {"StartOfSeveral",
     'c',
     {"g"},
     {},
     "-c \"g\" is no country's code or name; did you mean \"Germany\", \"Ghana\" or \"Greece\"?"},
    {"StartOfTwo",
     'c',
     {"Kore"},
     {},
     "-c \"Kore\" is no country's code or name; did you mean \"Korea, Rep.\" or \"Korea\"?"},
    {"NameTheIndexCuts",
     'c',
     {"Trinidad & Tobago"},
     {},
     "-c \"Trinidad & Tobago\" is no country's code or name; did you mean \"Trinidad & Tob\"?"},
    {"ThreeCloseOnesAtMost",
     'v',
     {"GDPX"},
     {},
     "-v \"GDPX\" is no variable's name; did you mean \"GDP\", \"GDP[*]\" or \"GDP2\"?"},
    {"NothingClose",
     'c',
     {"Atlantis"},
     {},
     "-c \"Atlantis\" is no country's code or name; zem56 list countries shows them"},
    {"ALetterIsNotCloseToEverything",
     'v',
     {"x"},
     {},
     "-v \"x\" is no variable's name; zem56 list variables shows them"},

    // Empty items, wherever they stand.
    {"EmptyFirstOfTwo",
     'c',
     {"", "DEU"},
     {},
     "-c is empty; give country codes or names separated by commas, or all"},
    {"BlankLastOfTwo",
     'v',
     {"POP", " "},
     {},
     "-v is empty; give variable names separated by commas, or all"},
    {"EmptyEntryFirst",
     'c',
     {",DEU"},
     {},
     "-c \",DEU\" has an empty entry; separate country codes or names by single commas"},
    {"EmptyEntryLast",
     'y',
     {"1990,"},
     {},
     "-y \"1990,\" has an empty entry; separate years or ranges of years by single commas"},

    // Years as the index declares them: 16-bit, negative ones too, running on from 32767 to
    // -32768; a range runs in the order of the data set's years.
    {"YearsAll", 'y', {"all"}, {1990, 1991, 1992, 1993, 1994}},
    {"YearsAndRanges", 'y', {"1994, 1990-1991", "1992 - 1992"}, {1990, 1991, 1992, 1994}},
    {"NegativeYearsAll", 'y', {"all"}, {-2, -1, 0, 1, 2}, nullptr, -2},
    {"NegativeYear", 'y', {"-2"}, {-2}, nullptr, -2},
    {"NegativeRange", 'y', {"-2--1"}, {-2, -1}, nullptr, -2},
    {"RangeAcrossZero", 'y', {"-1-1"}, {-1, 0, 1}, nullptr, -2},
    {"WrappedYearsAll", 'y', {"all"}, {32766, 32767, -32768, -32767, -32766}, nullptr, 32766},
    {"WrappedYear", 'y', {"-32768"}, {-32768}, nullptr, 32766},
    {"RangeOverTheWrap", 'y', {"32767--32767"}, {32767, -32768, -32767}, nullptr, 32766},
    {"WrappedRangeBackwards",
     'y',
     {"-32767-32767"},
     {},
     "-y \"-32767-32767\" runs backwards; write the earlier year first",
     32766},
    {"NegativeYearOutside",
     'y',
     {"-3-0"},
     {},
     "-y \"-3-0\": -3 is not in the data set; the data set has the years -2 to 2",
     -2},
    {"YearOutside",
     'y',
     {"1989-1991"},
     {},
     "-y \"1989-1991\": 1989 is not in the data set; the data set has the years 1990 to 1994"},
    {"TwoSigns",
     'y',
     {"--2"},
     {},
     "-y \"--2\" is not a year or a range of years; write 1990 or 1960-1990",
     -2},
    {"OpenRange",
     'y',
     {"1990-"},
     {},
     "-y \"1990-\" is not a year or a range of years; write 1990 or 1960-1990"},
};

class TickTest : public ::testing::TestWithParam<TickCase> {};

TEST_P(TickTest, TicksWhatTheListNames) {
  const TickCase& c = GetParam();
  Catalogue catalogue = CatalogueOf(kCountries, kVariables, c.firstYear, 5);
  const JobEnd end = c.list == 'c'   ? TickCountries(c.given, catalogue)
                     : c.list == 'y' ? TickYears(c.given, catalogue)
                                     : TickVariables(c.given, catalogue);
  std::set<int> ticked;
  for (int k = 1; k <= catalogue.countryCount; ++k) {
    if (c.list == 'c' && catalogue.countries[k].selected) ticked.insert(k);
  }
  for (int k = 1; k <= catalogue.variableCount; ++k) {
    if (c.list == 'v' && catalogue.variables[k].selected) ticked.insert(k);
  }
  for (int k = 1; k <= catalogue.yearCount; ++k) {
    if (c.list == 'y' && catalogue.yearSelected[k]) ticked.insert(catalogue.YearOf(k));
  }
  EXPECT_EQ(c.error != nullptr ? c.error : "", end.message);
  EXPECT_EQ(c.error != nullptr ? kJobBadInput : kJobDone, end.status);
  EXPECT_EQ(c.ticked, ticked);
}

INSTANTIATE_TEST_SUITE_P(Cases, TickTest, ::testing::ValuesIn(kTickCases),
                         [](const auto& test) { return std::string(test.param.name); });

// A list given in one piece is the list of one option.
TEST(TickTest, OneSelectionAsText) {
  Catalogue catalogue = CatalogueOf(kCountries, kVariables, 1990, 5);
  EXPECT_TRUE(TickCountries(std::string("DEU,ghana"), catalogue).done());
  EXPECT_TRUE(catalogue.countries[2].selected && catalogue.countries[3].selected);
  EXPECT_FALSE(catalogue.countries[1].selected);
}

// The item LiteralItem writes for a name ticks that name alone, also where the name holds a
// backslash beside a wildcard character, and stands as the name itself where it holds none.
TEST(TickTest, ALiteralItemNamesItsEntryAlone) {
  const std::vector<const char*> variables = {"A*    ", "AB    ",  "A\\*   ", "A\\B   ",
                                              "A?[   ", "A\\\\  ", "AXY   "};
  const struct {
    int entry;
    const char* item;
  } cases[] = {{1, "A[*]"},
               {2, "AB"},
               {3, "A\\\\[*]"},
               {4, "A\\B"},
               {5, "A[?][[]"},
               // A backslash before another is written \\, as a name is shown.
               {6, "A\\\\\\"}};
  for (const auto& c : cases) {
    Catalogue catalogue = CatalogueOf(kCountries, variables, 1990, 5);
    const std::string item = LiteralItem(TrimBlanks(catalogue.variables[c.entry].name));
    EXPECT_EQ(c.item, item);
    ASSERT_TRUE(TickVariables(item, catalogue).done()) << item;
    for (int k = 1; k <= catalogue.variableCount; ++k) {
      EXPECT_EQ(k == c.entry, catalogue.variables[k].selected) << item << " ticks " << k;
    }
  }
}

}  // namespace
