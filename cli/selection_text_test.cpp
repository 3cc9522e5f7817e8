// Selection texts: the ticks of each list said as short as they can be, and read back by the
// job's own reader to the very same ticks.
#include "cli/selection_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "cli/selection.h"
#include "dataset/test_catalogue.h"

namespace {

// Codes and names as the index pads them, with the awkward ones a real index has: a blank
// code, a code shared by two countries, a code that is another's name, a name holding a
// comma, a name that reads as "all", and a country no text can name alone.
const std::vector<std::pair<const char*, const char*>> kCountries = {
    {"  2", "Algeria       "},  // 1
    {" 11", "Korea, Rep.   "},  // 2
    {"   ", "Blankland     "},  // 3
    {"XX ", "Twin A        "},  // 4
    {"XX ", "Twin B        "},  // 5
    {"  7", "2             "},  // 6: its name is country 1's code
    {"ALL", "All           "},  // 7: neither names it alone
    {"  9", "Korea         "},  // 8
    {"  9", "Twin A        "},  // 9: shares country 8's code and country 4's name
    {" 11", "Lake, Chad    "},  // 10: shares country 2's code
    {"   ", "A*            "},  // 11: as a wildcard pattern it would match Algeria and All
};
const int kCountryCount = static_cast<int>(kCountries.size());

const std::vector<const char*> kVariables = {"POP   ", "GDP   ", "POP   ", "ALL   ", " INF  "};
const int kVariableCount = static_cast<int>(kVariables.size());

Catalogue MakeCatalogue(int firstYear = 1990, int yearCount = 12) {
  return CatalogueOf(kCountries, kVariables, firstYear, yearCount);
}

void TickCountriesAt(Catalogue& catalogue, const std::vector<int>& entries) {
  for (int k : entries) catalogue.countries[k].selected = true;
}

struct TicksCase {
  std::vector<int> entries;
  std::optional<std::string> text;
};

TEST(SelectionTextTest, CountriesByCodeWhereTheCodeTicksNoOther) {
  const TicksCase cases[] = {
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, "all"},
      {{6}, "7"},
      {{1, 6}, "2"},                  // code 2 is also country 6's name
      {{1}, "Algeria"},               // ... so country 1 alone goes by its name
      {{3}, "Blankland"},             // a blank code
      {{5}, "Twin B"},                // the code is shared with an unticked country
      {{4, 5}, "XX"},                 // ... and said once for both when both are ticked
      {{4, 9}, "Twin A"},             // the name is shared with a ticked country
      {{4, 5, 8, 9}, "XX,9"},         // Twin A is ticked by XX and by 9 both
      {{2, 10}, "11"},                // one code for two
      {{2}, "Korea, Rep."},           // names that hold a comma
      {{8, 10}, "Korea,Lake, Chad"},  // read back as two names
      {{4}, std::nullopt},            // XX ticks Twin B, and Twin A ticks country 9
      {{7}, std::nullopt},            // "ALL" and "All" mean every country
      {{}, std::nullopt},
  };
  for (const TicksCase& c : cases) {
    Catalogue catalogue = MakeCatalogue();
    TickCountriesAt(catalogue, c.entries);
    EXPECT_EQ(c.text, CountriesText(catalogue)) << "ticks " << ::testing::PrintToString(c.entries);
  }
}

// As the pattern that matches it alone, since bare it is a pattern that matches more.
TEST(SelectionTextTest, ANameWithAWildcardCharacterNamesThatEntryAlone) {
  Catalogue catalogue = MakeCatalogue();
  TickCountriesAt(catalogue, {11});
  const std::optional<std::string> text = CountriesText(catalogue);
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ("A[*]", *text);
  Catalogue readBack = MakeCatalogue();
  ASSERT_TRUE(TickCountries(*text, readBack).done());
  for (int k = 1; k <= kCountryCount; ++k) EXPECT_EQ(k == 11, readBack.countries[k].selected) << k;
}

TEST(SelectionTextTest, VariablesByName) {
  const TicksCase cases[] = {
      {{1, 2, 3, 4, 5}, "all"},       // every one
      {{2}, "GDP"},                   // by name
      {{1, 3}, "POP"},                // one name for two
      {{1, 2, 3, 5}, "POP,GDP,INF"},  // the padding left out
      {{1}, std::nullopt},            // POP names two
      {{4}, std::nullopt},            // ALL is every one
  };
  for (const TicksCase& c : cases) {
    Catalogue catalogue = MakeCatalogue();
    for (int k : c.entries) catalogue.variables[k].selected = true;
    EXPECT_EQ(c.text, VariablesText(catalogue)) << "ticks " << ::testing::PrintToString(c.entries);
  }
}

TEST(SelectionTextTest, YearsAsRangesOverRunsOfTheList) {
  const struct {
    int firstYear;
    std::vector<int> entries;
    std::string text;
  } cases[] = {
      {1990, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "all"},
      {1990, {1}, "1990"},
      {1990, {1, 2}, "1990-1991"},
      {1990, {1, 2, 3, 5, 7, 8, 12}, "1990-1992,1994,1996-1997,2001"},
      {1990, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "1991-2001"},
      // As zem56 list years prints them: negative, and wrapped from 32767 to -32768.
      {-2, {1, 2, 3}, "-2-0"},
      {-2, {2, 4, 5}, "-1,1-2"},
      {-2, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, "all"},
      {32766, {1, 2, 3, 4}, "32766--32767"},
      {32766, {2, 3}, "32767--32768"},
      {32766, {1, 4, 5}, "32766,-32767--32766"},
  };
  for (const auto& c : cases) {
    Catalogue catalogue = MakeCatalogue(c.firstYear);
    for (int k : c.entries) catalogue.yearSelected[k] = true;
    EXPECT_EQ(c.text, YearsText(catalogue).value_or("(none)"))
        << c.firstYear << ", ticks " << ::testing::PrintToString(c.entries);
  }
}

// Negative years, and the 16-bit years that wrap from 32767 to -32768: a text, where the
// reader takes one, is a range over the list's order that ticks the same years again.
TEST(SelectionTextTest, YearsBeforeZeroAndAfterTheWrapReadBackToTheSameTicks) {
  std::mt19937 random(5);
  for (const int firstYear : {-2, 32760, -32768}) {
    for (int round = 0; round < 100; ++round) {
      Catalogue catalogue = MakeCatalogue(firstYear, 12);
      for (int k = 1; k <= 12; ++k) catalogue.yearSelected[k] = random() % 2;
      const std::optional<std::string> text = YearsText(catalogue);
      if (!text) continue;
      Catalogue readBack = MakeCatalogue(firstYear, 12);
      ASSERT_TRUE(TickYears(*text, readBack).done()) << *text;
      for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(catalogue.yearSelected[k], readBack.yearSelected[k])
            << firstYear << ": " << *text;
      }
    }
  }
}

// Whatever the ticks, a text that is given ticks them again, and only a country that no text
// names alone leaves a list without one.
TEST(SelectionTextTest, AnyTicksGiveATextThatTicksThemAgain) {
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    Catalogue catalogue = MakeCatalogue();
    for (int k = 1; k <= kCountryCount; ++k) catalogue.countries[k].selected = random() % 2;
    for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = random() % 2;
    for (int k = 1; k <= kVariableCount; ++k) catalogue.variables[k].selected = random() % 2;
    Catalogue readBack = MakeCatalogue();
    if (const auto text = CountriesText(catalogue)) {
      ASSERT_TRUE(TickCountries(*text, readBack).done()) << *text;
      for (int k = 1; k <= kCountryCount; ++k) {
        EXPECT_EQ(catalogue.countries[k].selected, readBack.countries[k].selected) << *text;
      }
    }
    if (const auto text = YearsText(catalogue)) {
      ASSERT_TRUE(TickYears(*text, readBack).done()) << *text;
      for (int k = 1; k <= catalogue.yearCount; ++k) {
        EXPECT_EQ(catalogue.yearSelected[k], readBack.yearSelected[k]) << *text;
      }
    } else {
      bool any = false;
      for (int k = 1; k <= catalogue.yearCount; ++k) any = any || catalogue.yearSelected[k];
      EXPECT_FALSE(any) << "years that are ticked always have a text";
    }
    if (const auto text = VariablesText(catalogue)) {
      ASSERT_TRUE(TickVariables(*text, readBack).done()) << *text;
      for (int k = 1; k <= kVariableCount; ++k) {
        EXPECT_EQ(catalogue.variables[k].selected, readBack.variables[k].selected) << *text;
      }
    }
  }
}

}  // namespace
