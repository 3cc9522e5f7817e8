// The conversion options menu through the scripted console.
#include "convert/conversion_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "testing/screen_checks.h"

namespace {

// Plays queued keys through the real menu and dialogs and compares what the screen showed with a
// screen built from the expected labels. RunMenu records the screen and its highlight at each key
// wait, so a test can look at the first showing, or at the last one, where the final key was read.
// The key scripts depend on where the highlight stands after each dialog. The eight blanks of the
// indent put the item texts at column 9.
const std::string kIndent(8, ' ');

// The menu's screen with the given labels, with or without the note on the default conversion.
std::string MenuScreen(const std::string& marker, const std::string& quotes,
                       const std::string& separator, bool note) {
  std::map<int, std::string> rows = {
      {1, "Change the Format of a ZEM 5.6 ASCII File"},
      {3, "   Select Values to be used in output file:"},
      {7, kIndent + "Select Symbols to Identify Missing Data, currently:  " + marker},
      {8, kIndent + "Select Symbols Enclosing Country Name,   currently:  " + quotes},
      {9, kIndent + "Select Column Separators,                currently:  " + separator},
      {10, kIndent + "Convert the File"},
      {11, kIndent + "Return to Main Menu (without converting)"},
      {14, "   Use cursor control keys for selection, <Enter> to select."},
      {19, "  The file will be converted to the format specified by the menu above."},
  };
  // Row 20 stays out of the map, as the menu leaves it blank between the two texts.
  if (note) rows[21] = "  The default conversion will output a Lotus-compatible file.";
  return Rows(rows);
}

struct MenuRun {
  bool convert = false;
  ConversionOptions options = DefaultConversionOptions();
  // The three lists grow together, so one index means the same key wait in each; waits inside a
  // dialog are recorded too.
  std::vector<std::string> screens;  // the screen at each key wait
  std::vector<Highlight> highlights;
  std::vector<Screen> raw;
};

MenuRun RunMenu(ScriptedBackend& keys) {
  MenuRun run;
  // Has to be set before ConversionMenu starts, or the first showing would be missed.
  keys.OnWait([&run](const Screen& s) {
    run.screens.push_back(ScreenText(s));
    run.highlights.push_back(FindHighlight(s));
    run.raw.push_back(s);
  });
  Console console(keys);
  MenuItems items;
  run.convert = ConversionMenu(console, items, run.options);
  // Keys left over would mean that the menu ended sooner than the script expected.
  EXPECT_EQ(0u, keys.remaining()) << "every key is used";
  return run;
}

TEST(ConversionMenuTest, FirstShowingHasTheDefaultsAndTheNoteOnRow21) {
  ScriptedBackend keys;
  keys.Esc();
  const MenuRun run = RunMenu(keys);
  EXPECT_FALSE(run.convert);
  ASSERT_EQ(1u, run.screens.size());
  EXPECT_EQ(MenuScreen("\"   .\"", "\"", "Spaces", true), run.screens[0]);
  for (int row = 7; row <= 9; ++row) {
    // find counts from 0 and screen columns from 1: eight blanks and 41 characters stand before
    // the word, giving column 50. If the word is absent, npos + 1 wraps to 0 and the check fails
    // as well.
    EXPECT_EQ(50u, run.raw[0].RowText(row).find("currently:") + 1) << "row " << row;
  }
  // Row, column and width: the fixed text takes 53 characters and the default marker 6, with its
  // quotes.
  EXPECT_EQ((Highlight{7, 9, 53 + 6}), run.highlights[0]);
  EXPECT_TRUE(run.options.stillDefault);
}

TEST(ConversionMenuTest, NoteIsGoneAfterADialogLeftWithEsc) {
  ScriptedBackend keys;
  keys.Scan(scan::kDown).Scan(scan::kDown).Enter();  // the separator dialog
  keys.Esc();                                        // left at once
  keys.Esc();                                        // and the menu too
  const MenuRun run = RunMenu(keys);
  EXPECT_FALSE(run.convert);
  EXPECT_FALSE(run.options.stillDefault);
  EXPECT_EQ("Spaces", run.options.labels[kSeparator]);
  EXPECT_EQ("  ", run.options.values[kSeparator]);
  EXPECT_EQ(MenuScreen("\"   .\"", "\"", "Spaces", false), run.screens.back());
  EXPECT_EQ((Highlight{9, 9, 53 + 6}), run.highlights.back()) << "back on the item chosen last";
}

// Each move starts from the item chosen last: down twice from item 1 to the separator, up once to
// item 2, then down twice to item 4. "Nothing" shows why labels and values are checked apart: the
// word is on the screen, while the value is empty.
TEST(ConversionMenuTest, ChangedSettingsAreShownAndConvertGivesTrue) {
  ScriptedBackend keys;
  keys.Scan(scan::kDown).Scan(scan::kDown).Enter();  // the separator dialog
  keys.Scan(scan::kDown).Scan(scan::kDown).Enter();  // ","
  keys.Scan(scan::kUp).Enter();                      // the name symbols dialog
  keys.Scan(scan::kDown).Scan(scan::kDown).Enter();  // "Nothing"
  keys.Scan(scan::kDown).Scan(scan::kDown).Enter();  // "Convert the File"
  const MenuRun run = RunMenu(keys);
  EXPECT_TRUE(run.convert);
  EXPECT_EQ(MenuScreen("\"   .\"", "Nothing", ",", false), run.screens.back());
  EXPECT_EQ(",", run.options.values[kSeparator]);
  EXPECT_EQ("", run.options.values[kNameQuotes]);
  EXPECT_EQ("\"   .\"", run.options.values[kMissingMarker]);
}

TEST(ConversionMenuTest, ReturnToMainMenuKeepsTheChangesAndGivesFalse) {
  ScriptedBackend keys;
  keys.Enter();                                                        // the marker dialog
  keys.Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Enter();  // "NA"
  // End jumps from item 1 to the last item, number 5, which gives false although the marker has
  // been changed.
  keys.Scan(scan::kEnd).Enter();  // "Return to Main Menu (without converting)"
  const MenuRun run = RunMenu(keys);
  EXPECT_FALSE(run.convert);
  EXPECT_EQ("NA", run.options.labels[kMissingMarker]);
  EXPECT_EQ("NA", run.options.values[kMissingMarker]);
}

TEST(ConversionMenuTest, AnEmptyOtherEntryLeavesTheItemEndingInTwoBlanks) {
  ScriptedBackend keys;
  keys.Scan(scan::kDown).Enter();                                      // name symbols
  keys.Scan(scan::kDown).Scan(scan::kDown).Scan(scan::kDown).Enter();  // "Other"
  keys.Enter();                                                        // nothing typed
  keys.Esc();
  const MenuRun run = RunMenu(keys);
  EXPECT_EQ(MenuScreen("\"   .\"", "", "Spaces", false), run.screens.back());
  // With an empty label the highlight covers just the 53 characters of the fixed text.
  EXPECT_EQ((Highlight{8, 9, 53}), run.highlights.back());
}

}  // namespace
