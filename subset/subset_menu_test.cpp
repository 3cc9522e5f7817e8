// The subsetting screen through the scripted console, on fixture data sets in a scratch
// folder: the first visit, the checks of "Perform Subsetting", the clear items, the highlight
// and the ticks that last from one visit to the next.
#include "subset/subset_menu.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "testing/current_folder.h"
#include "testing/fixture_data_set.h"
#include "testing/reference_lines.h"
#include "testing/screen_checks.h"

namespace {

// Plays whole visits to SubsetMenu from a queue of scripted keys and checks the screens, the ticks
// and the output files. All keys of a visit must be queued before Visit, which runs until the menu
// is left. At each wait for a key the screen text and the highlighted item are added to screens,
// so a test finds a screen by counting keys. Catalogue, choices and data file belong to the
// fixture, which lets one test make several visits that build on each other.
constexpr int kTopRow = 7;

struct Shown {
  std::string text;
  int highlight = 0;  // the menu item that shows the highlight
};

class SubsetMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    // Runs at each wait, before the scripted key takes effect, so each entry shows the screen that
    // its key answers.
    keys.OnWait([this](const Screen& s) {
      screens.push_back({ScreenText(s), HighlightedItem(s, kTopRow)});
    });
  }

  // Moves the highlight to item n from wherever it stands, and presses Enter.
  void Choose(int n) {
    // Home makes the start certain, since the menu reopens on the item used last. Item n takes n +
    // 1 keys: Home, n - 1 times Down, and Enter; that is also how many screens are recorded.
    keys.Scan(scan::kHome);
    for (int i = 1; i < n; ++i) keys.Scan(scan::kDown);
    keys.Enter();
  }
  void Visit() { SubsetMenu(console, dataFile, catalogue, choices); }
  // A first visit that only opens the data set and loads the catalogue.
  void Load() {
    data.Write();
    // The single Esc leaves the menu as soon as it appears. Dropping that screen afterwards lets a
    // test count from its own first key.
    keys.Esc();
    Visit();
    ASSERT_TRUE(catalogue.catalogueLoaded);
    screens.clear();
  }
  void TickEverything() {
    for (int k = 1; k <= catalogue.countryCount; ++k) catalogue.countries[k].selected = true;
    for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = true;
    for (int k = 1; k <= catalogue.variableCount; ++k) catalogue.variables[k].selected = true;
    // The flags are set along with the ticks because the menu looks only at the flags before a
    // run.
    choices = {true, true, true};
  }
  // The screen at the wait before the last n-th key.
  const Shown& FromEnd(std::size_t n) const { return screens[screens.size() - n]; }

  // Declared first, so the folder is left and removed only after the data file and the other
  // members are gone.
  CurrentScratchFolder dir;
  FixtureDataSet data;
  // Must stand before console, which is built from it.
  ScriptedBackend keys;
  Console console{keys};
  TextFile dataFile;
  Catalogue catalogue;
  SubsetChoices choices;
  std::vector<Shown> screens;
};

TEST_F(SubsetMenuTest, FirstVisitOpensLoadsAndShowsTheMenu) {
  data.Write();
  choices = {true, true, true};  // what a load must reset
  keys.Esc();
  Visit();
  EXPECT_TRUE(catalogue.dataFileOpen);
  EXPECT_TRUE(catalogue.catalogueLoaded);
  EXPECT_TRUE(dataFile.IsOpen()) << "leaving the screen keeps the data file open";
  EXPECT_EQ(2, catalogue.countryCount);
  EXPECT_FALSE(choices.countriesChosen || choices.yearsChosen || choices.variablesChosen);
  ASSERT_EQ(1u, screens.size());
  EXPECT_EQ(
      "Obtain a Subset of ZEM5.6\n\n\n\n\n\n"
      "            Select Countries\n"
      "            Select Years\n"
      "            Select Variables\n"
      "            Clear Country Selection List\n"
      "            Clear Year Selection List\n"
      "            Clear Variable Selection List\n"
      "            Perform Subsetting\n"
      "            Return to Main Menu\n\n\n"
      "   Use cursor control keys for selection, <Enter> to select.\n",
      screens[0].text);
  EXPECT_EQ(1, screens[0].highlight);
}

TEST_F(SubsetMenuTest, MissingFilesShowTheirScreenReturnAndTheNextVisitTriesAgain) {
  // With both files missing it is the data file that is named.
  const struct {
    bool dataFile;
    bool indexFile;
    const char* message;
  } cases[] = {
      {false, true, "ZEM56.ASC missing or unreadable."},
      {false, false, "ZEM56.ASC missing or unreadable."},
      {true, false, "ZEM56.IDX missing or unreadable."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    // The files of the case before are still in the folder; removing one that is not there is no
    // error.
    std::filesystem::remove("zem56.asc");
    std::filesystem::remove("ZEM56.IDX");
    if (c.dataFile) PutFile("zem56.asc", data.Data());
    if (c.indexFile) PutFile("ZEM56.IDX", data.Index());
    screens.clear();
    keys.Code('x');
    Visit();
    EXPECT_EQ(0u, keys.remaining()) << "one key, and no menu after it";
    ASSERT_EQ(1u, screens.size());
    EXPECT_EQ(
        "\n\nFile Error.\n\n" + std::string(c.message) + "\n\n                   Press any key.\n",
        screens[0].text);
    EXPECT_FALSE(catalogue.dataFileOpen);
    EXPECT_FALSE(catalogue.catalogueLoaded);
    EXPECT_FALSE(dataFile.IsOpen()) << "a data file that opened is closed again";
  }

  Load();
  EXPECT_TRUE(catalogue.dataFileOpen);
}

TEST_F(SubsetMenuTest, PerformSubsettingNamesTheEmptyLists) {
  const struct {
    SubsetChoices choices;
    std::string rows;  // from row 20 on, on the screen that waits for a key
  } kCases[] = {
      {{false, false, false},
       "     No countries have been selected.\n"
       "     No years have been selected.\n"
       "     No variables have been selected.\n\n"
       "                   Press any key.\n"},
      {{true, false, true},
       "     No years have been selected.\n\n"
       "                   Press any key.\n"},
      {{false, true, false},
       "     No countries have been selected.\n"
       "     No variables have been selected.\n\n"
       "                   Press any key.\n"},
  };
  // Loading comes before the flags are set by hand, because a visit that loads the catalogue would
  // reset them.
  Load();
  for (const auto& c : kCases) {
    screens.clear();
    choices = c.choices;
    Choose(7);
    // The x answers the key prompt under the messages and Esc leaves the redrawn menu, so the
    // messages are on the last screen but one.
    keys.Code('x').Esc();
    Visit();
    const std::string& waiting = FromEnd(2).text;
    const std::size_t row20 = [&waiting] {
      std::size_t at = 0;
      // Row 20 begins after the 19th line end.
      for (int row = 1; row < 20; ++row) at = waiting.find('\n', at) + 1;
      return at;
    }();
    EXPECT_EQ(c.rows, waiting.substr(row20));
    EXPECT_EQ(1, FromEnd(1).highlight) << "back on Select Countries";
    EXPECT_EQ(std::string::npos, waiting.find("output file")) << "no run";
  }
}

TEST_F(SubsetMenuTest, ClearItemsEmptyTheirOwnListOnly) {
  const struct {
    int item;
    const char* message;
  } kCases[] = {
      {4, "No countries have been selected."},
      {5, "No years have been selected."},
      {6, "No variables have been selected."},
  };
  Load();
  for (const auto& c : kCases) {
    TickEverything();
    screens.clear();
    Choose(c.item);
    Choose(7);
    keys.Code('x').Esc();
    Visit();
    // Choosing item n uses n + 1 keys and so fills entries 0 to n. For item 4 these are 0 to 4,
    // and entry 5 is the menu as redrawn after the clearing.
    EXPECT_EQ(c.item, screens[static_cast<std::size_t>(c.item) + 1].highlight)
        << "the highlight stays on the clear item";
    const std::string& waiting = FromEnd(2).text;
    EXPECT_NE(std::string::npos, waiting.find(std::string("     ") + c.message + "\n\n"));
    // Country 2, year 4 and variable 3 are the last of their lists in the fixture, so a clearing
    // loop that stopped one short would show here.
    EXPECT_EQ(c.item != 4, catalogue.countries[2].selected);
    EXPECT_EQ(c.item != 5, catalogue.yearSelected[4]);
    EXPECT_EQ(c.item != 6, catalogue.variables[3].selected);
    EXPECT_EQ(c.item != 4, choices.countriesChosen);
    EXPECT_EQ(c.item != 5, choices.yearsChosen);
    EXPECT_EQ(c.item != 6, choices.variablesChosen);
  }
}

TEST_F(SubsetMenuTest, TicksLastFromVisitToVisitAndRunsRepeat) {
  Load();
  Choose(1);
  // Esc closes the list and goes back to the menu; it takes another Esc there to end the visit.
  keys.Scan(scan::kDown).Enter().Esc();  // country 2
  Choose(2);
  keys.Enter().Esc();  // the first year
  Choose(3);
  keys.Scan(scan::kDown).Enter().Esc();  // variable 2
  keys.Esc();
  Visit();
  EXPECT_TRUE(choices.countriesChosen && choices.yearsChosen && choices.variablesChosen);
  EXPECT_EQ(3, FromEnd(1).highlight) << "back on the list just used";

  // A later visit: the ticks are there, and the run needs nothing ticked again.
  screens.clear();
  Choose(7);
  // The y asks for the header line, which out.asc then begins with; the n further down leaves it
  // out.
  keys.Type("out.asc\r").Type("y");
  keys.Esc();
  Visit();
  EXPECT_EQ(1, screens[0].highlight) << "every visit starts on item 1";
  EXPECT_EQ(7, FromEnd(1).highlight) << "back on Perform Subsetting after the run";
  const auto ticked = [this](int k) { return catalogue.variables[k].selected; };
  const std::string line = ReferenceSubsetLine(data.Line(2, 1), ticked, 2);
  EXPECT_EQ("\"Line\"\t\"Country\"\t\"Year\"\t\"V02   \"\r\n" + line, GetFile("out.asc"));

  // At once another run into another file; then giving up at the prompt.
  Choose(7);
  keys.Type("again.asc\r").Type("n");
  Choose(7);
  // Enter on an empty file name gives up the run and leads back to the menu.
  keys.Enter();
  keys.Esc();
  Visit();
  EXPECT_EQ(line, GetFile("again.asc"));
  EXPECT_EQ(7, FromEnd(1).highlight) << "back on Perform Subsetting after giving up";
  // A key left over would mean that some step took fewer keys than the script gave it.
  EXPECT_EQ(0u, keys.remaining());
}

}  // namespace
