// The selection lists through the scripted console: paging, marks, the highlight after each
// kind of Enter, and the result.
#include "subset/paged_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "dataset/catalogue.h"
#include "dataset/test_catalogue.h"
#include "subset/selection_lists.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/screen_checks.h"

namespace {

// Drives the three selection lists with queued keys and checks what the user would have seen. A
// callback turns the screen at each wait for a key into a Shown record, so the records line up one
// to one with the keys read. The tests queue all keys first, ending with one that leaves the list,
// then run it and compare the records, the result and the catalogue's ticks. Rows count from 1 on
// the screen but from 0 in the split text, so menu item 1 is at index 4.
constexpr int kMenuTop = 5;

// What one wait for a key showed.
struct Shown {
  // The whole screen, which the tests split into rows.
  std::string text;
  int items = -1;      // from the row of the help line
  int highlight = -1;  // the item that shows the highlight, or 0
  std::string pageLine;
  int pageRow = 0;
};

Shown Capture(const Screen& screen) {
  Shown shown;
  shown.text = ScreenText(screen);
  for (int row = 1; row <= Screen::kRows; ++row) {
    const std::string text = screen.RowText(row);
    if (text.find("Use cursor control keys") != std::string::npos) {
      // The help line stands two rows below the row after the last item's predecessor count: 16
      // items from row 5 put it on row 23, and 23 - 5 - 2 = 16. An empty menu has it on row 7,
      // giving 0.
      shown.items = row - kMenuTop - 2;
    }
    // Column 40 is index 39. The size test comes first because compare throws when its start lies
    // past the end of the string.
    if (text.size() > 39 && text.compare(39, 5, "Page ") == 0) {
      shown.pageLine = text.substr(39);
      shown.pageRow = row;
    }
  }
  shown.highlight = HighlightedItem(screen, kMenuTop);
  return shown;
}

// The text of a menu row: the items start at column 13.
std::string Item(const std::string& text) { return std::string(12, ' ') + text; }

// Holds the scripted keys, the console that reads them, and the catalogue and records that a test
// inspects afterwards. Use must run before a list does, since it loads the catalogue and starts
// the recording.
class PagedListTest : public ::testing::Test {
 protected:
  void Use(int countries, int years, int variables) {
    FixtureDataSet data;
    data.countries = countries;
    data.years = years;
    data.variables = variables;
    // The catalogue as the index loads it.
    CurrentScratchFolder dir;
    data.Write();
    catalogue = CatalogueIn(".");
    // Records pile up over every list run in a test, so a later run's screens follow those of the
    // earlier one.
    keys.OnWait([this](const Screen& s) { shown.push_back(Capture(s)); });
  }
  // The first screen of every page, in the order they were shown.
  std::vector<Shown> Pages() const {
    std::vector<Shown> pages;
    for (const Shown& s : shown) {
      // Compares with the last page kept only, so a page visited again after another one is listed
      // again.
      if (pages.empty() || pages.back().pageLine != s.pageLine) pages.push_back(s);
    }
    return pages;
  }

  // Declared before console, whose initializer uses it; members are built in the order of
  // declaration.
  ScriptedBackend keys;
  Console console{keys};
  Catalogue catalogue;
  std::vector<Shown> shown;
};

// The cases cover a part-filled last page (250 = 17 * 14 + 12, so 18 pages), exact multiples, a
// single entry, and counts of 0 and below, which give no pages.
TEST(PagingTest, PageCountAndLastPage) {
  const struct {
    int count, pageSize, pages, lastPageEntries;
  } kCases[] = {
      {150, 14, 11, 10}, {28, 14, 2, 14},   {43, 10, 5, 3}, {14, 14, 1, 14},
      {1, 14, 1, 1},     {250, 14, 18, 12}, {0, 10, 0, 0},  {-3, 14, 0, 0},
  };
  for (const auto& c : kCases) {
    const Paging paging = PagingFor(c.count, c.pageSize);
    EXPECT_EQ(c.pages, paging.pageCount) << c.count;
    EXPECT_EQ(c.lastPageEntries, paging.lastPageEntries) << c.count;
  }
}

TEST_F(PagedListTest, HundredFiftyCountriesMakeElevenPages) {
  Use(150, 3, 3);
  // End moves to "Next Page" and Enter turns to the next page, so ten rounds reach page 11.
  for (int page = 1; page <= 10; ++page) keys.Scan(scan::kEnd).Enter();
  keys.Esc();
  EXPECT_FALSE(SelectCountries(console, catalogue));

  const std::vector<Shown> pages = Pages();
  ASSERT_EQ(11u, pages.size());
  for (int page = 1; page <= 11; ++page) {
    const Shown& p = pages[static_cast<std::size_t>(page - 1)];
    EXPECT_EQ("Page " + std::to_string(page), p.pageLine);
    EXPECT_EQ(24, p.pageRow);
    // Page 1 has 14 entries and "Next Page", the pages between have both turning items, and page
    // 11 has "Previous Page" and the 10 entries left over.
    EXPECT_EQ(page == 1 ? 15 : page == 11 ? 11 : 16, p.items) << "page " << page;
  }
  const std::vector<std::string> first = RowsOf(pages[0].text);
  EXPECT_EQ("Press <Enter> to Select/Deselect Country.", first[0]);
  EXPECT_EQ("   Press <Esc> to Return to Menu", first[1]);
  EXPECT_EQ(Item("    01  Country 1"), first[4]);  // the first code begins with a blank
  EXPECT_EQ(Item("   C14  Country 14"), first[17]);
  EXPECT_EQ(Item("Next Page"), first[18]);

  const std::vector<std::string> middle = RowsOf(pages[4].text);
  EXPECT_EQ(Item("Previous Page"), middle[4]);
  // Page 5 starts at entry 4 * 14 + 1 = 57, one row lower than on page 1 because "Previous Page"
  // comes first.
  EXPECT_EQ(Item("   C57  Country 57"), middle[5]);
  EXPECT_EQ(Item("   C70  Country 70"), middle[18]);
  EXPECT_EQ(Item("Next Page"), middle[19]);
  EXPECT_EQ("   Use cursor control keys for selection, <Enter> to select.", middle[22]);

  const std::vector<std::string> last = RowsOf(pages[10].text);
  EXPECT_EQ(Item("Previous Page"), last[4]);
  EXPECT_EQ(Item("   C41  Country 141"), last[5]);
  EXPECT_EQ(Item("   C50  Country 150"), last[14]);
  // The row after the last entry is blank, so the last page offers no "Next Page".
  EXPECT_EQ("", last[15]);
}

// 28 is 2 * 14: each page holds 14 entries and one turning item, and no empty third page follows.
TEST_F(PagedListTest, ExactMultipleOfThePageSizeHasAFullLastPage) {
  Use(28, 3, 3);
  keys.Scan(scan::kEnd).Enter().Esc();
  SelectCountries(console, catalogue);
  const std::vector<Shown> pages = Pages();
  ASSERT_EQ(2u, pages.size());
  EXPECT_EQ(15, pages[0].items);
  EXPECT_EQ(15, pages[1].items);
  const std::vector<std::string> last = RowsOf(pages[1].text);
  EXPECT_EQ(Item("Previous Page"), last[4]);
  EXPECT_EQ(Item("   C28  Country 28"), last[18]);
}

TEST_F(PagedListTest, FortyThreeYearsMakeFivePagesOfTen) {
  Use(3, 43, 3);
  for (int page = 1; page <= 4; ++page) keys.Scan(scan::kEnd).Enter();
  keys.Esc();
  SelectYears(console, catalogue);
  const std::vector<Shown> pages = Pages();
  ASSERT_EQ(5u, pages.size());
  // 10 + 1 items, then 10 + 2 three times, then the 3 remaining years and "Previous Page".
  const int expected[] = {11, 12, 12, 12, 4};
  for (int page = 1; page <= 5; ++page) {
    EXPECT_EQ(expected[page - 1], pages[static_cast<std::size_t>(page - 1)].items);
    EXPECT_EQ(23, pages[static_cast<std::size_t>(page - 1)].pageRow);
  }
  const std::vector<std::string> first = RowsOf(pages[0].text);
  EXPECT_EQ("Press <Enter> to Select/Deselect Year.", first[0]);
  EXPECT_EQ(Item("   1990"), first[4]);
  EXPECT_EQ(Item("Next Page"), first[14]);
  const std::vector<std::string> last = RowsOf(pages[4].text);
  EXPECT_EQ(Item("Previous Page"), last[4]);
  // Entry 41 is 40 years after the first, 1990.
  EXPECT_EQ(Item("   2030"), last[5]);
  EXPECT_EQ(Item("   2031"), last[6]);
  EXPECT_EQ(Item("   2032"), last[7]);
  EXPECT_EQ("", last[8]);
}

TEST_F(PagedListTest, HighlightAfterEnterOnAnEntryNextPageAndPreviousPage) {
  Use(30, 3, 3);
  keys.Enter();                           // entry 1: ticked, highlight to item 2
  keys.Scan(scan::kEnd).Scan(scan::kUp);  // item 14, the page's last entry
  keys.Enter();                           // ticked, highlight to "Next Page"
  keys.Enter();                           // page 2, highlight on "Previous Page"
  keys.Enter();                           // page 1, highlight on its first entry
  keys.Esc();
  EXPECT_TRUE(SelectCountries(console, catalogue));

  // Seven keys are read, Esc included, and each wait leaves one record. Record 2, taken between
  // End and Up, is not checked.
  ASSERT_EQ(7u, shown.size());
  EXPECT_EQ(1, shown[0].highlight);
  EXPECT_EQ(2, shown[1].highlight);
  EXPECT_EQ(Item("X   01  Country 1"), RowsOf(shown[1].text)[4]);
  EXPECT_EQ(14, shown[3].highlight);
  EXPECT_EQ(15, shown[4].highlight);
  EXPECT_EQ(Item("X  C14  Country 14"), RowsOf(shown[4].text)[17]);
  EXPECT_EQ("Page 2", shown[5].pageLine);
  // Turning forward sets the choice to 1 and turning back leaves it at 1, so either way the new
  // page opens on its first item.
  EXPECT_EQ(1, shown[5].highlight);
  EXPECT_EQ("Page 1", shown[6].pageLine);
  EXPECT_EQ(1, shown[6].highlight);
  EXPECT_TRUE(catalogue.countries[1].selected);
  EXPECT_TRUE(catalogue.countries[14].selected);
  EXPECT_FALSE(catalogue.countries[2].selected);
}

TEST_F(PagedListTest, EntriesOnLaterPagesAreCountedFromTheirPage) {
  Use(3, 43, 3);
  keys.Scan(scan::kEnd).Enter();                  // page 2
  keys.Scan(scan::kDown).Enter();                 // item 2: the first year of page 2
  keys.Scan(scan::kEnd).Enter();                  // page 3
  keys.Scan(scan::kEnd).Scan(scan::kUp).Enter();  // item 11: the last year of page 3
  keys.Esc();
  EXPECT_TRUE(SelectYears(console, catalogue));
  for (int k = 1; k <= 43; ++k) {
    // Page 2, item 2 is entry 11 + 2 - 2 = 11; page 3, item 11 is entry 21 + 11 - 2 = 30. No other
    // year may change.
    EXPECT_EQ(k == 11 || k == 30, catalogue.yearSelected[k]) << "year entry " << k;
  }
  EXPECT_EQ(Item("X  2019"), RowsOf(shown.back().text)[14]);
}

// After a tick on item 3 the choice becomes 4, past the end, and the menu holds the highlight on
// 3. The second Enter therefore hits the same entry and clears it.
TEST_F(PagedListTest, OnePageListKeepsTheHighlightOnItsLastEntry) {
  Use(3, 3, 3);
  keys.Scan(scan::kEnd).Enter().Enter().Esc();
  EXPECT_FALSE(SelectVariables(console, catalogue));  // ticked, then unticked again
  ASSERT_EQ(4u, shown.size());
  EXPECT_EQ(3, shown[0].items);
  EXPECT_EQ("Page 1", shown[0].pageLine);
  // Searches for "Page" at the end of a row, which matches either turning item but not "Page 1".
  EXPECT_EQ(std::string::npos, shown[0].text.find("Page\n")) << "no page-turning items";
  EXPECT_EQ("Press <Enter> to Select/Deselect Variable.", RowsOf(shown[0].text)[0]);
  EXPECT_EQ(Item("X  V03"), RowsOf(shown[2].text)[6]);
  EXPECT_EQ(3, shown[2].highlight);
  EXPECT_EQ(Item("   V03"), RowsOf(shown[3].text)[6]);
  EXPECT_EQ(3, shown[3].highlight);
}

TEST_F(PagedListTest, ResultLooksAtTheWholeList) {
  Use(150, 3, 3);
  // Entry 150 is on page 11, while the run only shows page 1.
  catalogue.countries[150].selected = true;
  keys.Esc();
  EXPECT_TRUE(SelectCountries(console, catalogue)) << "a tick from an earlier visit";

  catalogue.countries[150].selected = false;
  keys.Esc();
  EXPECT_FALSE(SelectCountries(console, catalogue));

  keys.Enter();                   // tick country 1 on page 1
  keys.Scan(scan::kEnd).Enter();  // leave from page 2
  keys.Esc();
  EXPECT_TRUE(SelectCountries(console, catalogue));

  // Nothing is ticked in this run; the result comes from the tick the previous run left in the
  // catalogue.
  keys.Esc();
  EXPECT_TRUE(SelectCountries(console, catalogue));
  EXPECT_EQ(Item("X   01  Country 1"), RowsOf(shown.back().text)[4]) << "the earlier tick";
}

// Leaves one empty list with Esc and another with Enter; a single record for each shows that Enter
// did not bring up the page again.
TEST_F(PagedListTest, EmptyListShowsAnEmptyPageThatEnterOrEscLeaves) {
  Use(0, 0, 0);
  keys.Esc();
  EXPECT_FALSE(SelectCountries(console, catalogue));
  keys.Enter();
  EXPECT_FALSE(SelectYears(console, catalogue));
  ASSERT_EQ(2u, shown.size());
  EXPECT_EQ(0, shown[0].items);
  EXPECT_EQ(
      "Press <Enter> to Select/Deselect Country.\n"
      "   Press <Esc> to Return to Menu\n\n\n\n\n"
      "   Use cursor control keys for selection, <Enter> to select.\n"
      "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n"
      "                                       Page 1\n",
      shown[0].text);
  EXPECT_EQ(23, shown[1].pageRow);
}

}  // namespace
