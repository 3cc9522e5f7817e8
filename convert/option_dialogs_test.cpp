// The settings dialogs through the scripted console.
#include "convert/option_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "testing/screen_checks.h"

namespace {

using DialogFunction = void (*)(Console&, Setting&, Setting&);

// The menu shows this line below its items; the layout test expects it there after two empty rows.
const std::string kHelp = "   Use cursor control keys for selection, <Enter> to select.";

// RunDialog fills this as an aggregate, so the order of the members matters. `screens` and
// `highlights` grow together, one entry per key wait, with index 0 for the menu as it opens.
struct DialogRun {
  Setting label, value;
  std::vector<std::string> screens;  // the screen at each key wait
  std::vector<Highlight> highlights;
  long bells = 0;
};

// Runs a dialog on the given setting with the keys queued by `script`.
template <typename Script>
DialogRun RunDialog(DialogFunction dialog, Script script, Setting label = "NA",
                    Setting value = "NA") {
  // All keys are queued before the dialog starts, because the dialog runs to its end within a
  // single call and nothing can be added from here meanwhile.
  ScriptedBackend keys;
  script(keys);
  DialogRun run{label, value, {}, {}, 0};
  // The callback writes into `run` through a reference, so `run` has to exist before the dialog
  // first waits for a key.
  keys.OnWait([&run](const Screen& s) {
    run.screens.push_back(ScreenText(s));
    run.highlights.push_back(FindHighlight(s));
  });
  Console console(keys);
  dialog(console, run.label, run.value);
  // A dialog that returned too early would leave keys behind, even if its label and value happened
  // to be right.
  EXPECT_EQ(0u, keys.remaining()) << "every key is used";
  run.bells = console.screen().bells();
  return run;
}

ScriptedBackend& Down(ScriptedBackend& keys, int times) {
  for (int i = 0; i < times; ++i) keys.Scan(scan::kDown);
  return keys;
}

struct DialogLayout {
  DialogFunction dialog;
  std::string title;
  std::vector<std::string> items;
};

TEST(OptionDialogsTest, EachOpensOnItsFirstItemAndEscChangesNothing) {
  const DialogLayout layouts[] = {
      {ChooseMissingMarker,
       "Select Item to be Used to Identify Missing Data",
       {".", "\"   .\"", "\"\"", "NA", "Other"}},
      {ChooseNameQuotes, "Symbols Enclosing Country Name", {"\"", "'", "Nothing", "Other"}},
      {ChooseSeparator, "Column Separators", {"Tabs", "Spaces", ",", "Other"}},
  };
  for (const DialogLayout& layout : layouts) {
    // The current setting is not the first item, yet the first item is highlighted.
    const DialogRun run = RunDialog(
        layout.dialog, [](ScriptedBackend& k) { k.Esc(); }, "x", "y");
    std::map<int, std::string> rows = {{2, layout.title}};
    const int count = static_cast<int>(layout.items.size());
    // Items start at column 13 and row 7, the position RunDialog in the dialogs passes to the
    // menu, hence the 12 blanks. With five items they fill rows 7 to 11 and the help line stands
    // on row 14.
    for (int i = 0; i < count; ++i) rows[7 + i] = std::string(12, ' ') + layout.items[i];
    rows[7 + count + 2] = kHelp;
    ASSERT_EQ(1u, run.screens.size());
    EXPECT_EQ(Rows(rows), run.screens[0]) << layout.title;
    EXPECT_EQ((Highlight{7, 13, static_cast<int>(layout.items[0].size())}), run.highlights[0])
        << layout.title;
    EXPECT_EQ("x", run.label) << layout.title;
    EXPECT_EQ("y", run.value) << layout.title;
  }
}

TEST(OptionDialogsTest, ReadyMadeChoices) {
  // `downs` counts from the first item, so it equals the item's index in the dialog's choices.
  // Spaces and Other are left out because they ask a further question.
  const struct {
    DialogFunction dialog;
    int downs;
    const char* label;
    const char* value;
  } kCases[] = {
      {ChooseMissingMarker, 0, ".", "."},       {ChooseMissingMarker, 1, "\"   .\"", "\"   .\""},
      {ChooseMissingMarker, 2, "\"\"", "\"\""}, {ChooseMissingMarker, 3, "NA", "NA"},
      {ChooseNameQuotes, 0, "\"", "\""},        {ChooseNameQuotes, 1, "'", "'"},
      {ChooseNameQuotes, 2, "Nothing", ""},     {ChooseSeparator, 0, "Tabs", "\t"},
      {ChooseSeparator, 2, ",", ","},
  };
  for (const auto& c : kCases) {
    const DialogRun run = RunDialog(
        c.dialog, [&](ScriptedBackend& k) { Down(k, c.downs).Enter(); }, "x", "y");
    EXPECT_EQ(c.label, run.label) << c.label;
    EXPECT_EQ(c.value, run.value) << c.label;
  }
}

TEST(OptionDialogsTest, OtherKeepsSevenCharactersOfTheEntry) {
  const struct {
    DialogFunction dialog;
    int downs;
    const char* title;
    const char* limit;
    const char* prompt;
  } kCases[] = {
      {ChooseMissingMarker, 4, "Select Item to be Used to Identify Missing Data",
       "Item must be no longer than 7 characters.", "Enter item:"},
      {ChooseNameQuotes, 3, "Symbols Enclosing Country Name",
       "Symbols must be no longer than 5 characters.", "Enter symbols:"},
      {ChooseSeparator, 3, "Column Separators", "String must be no longer than 5 characters.",
       "Enter string:"},
  };
  // The typed text has 9 characters and the setting holds 7, so "f;" is dropped. The label takes
  // the entry too, not the word Other.
  for (const auto& c : kCases) {
    const DialogRun run = RunDialog(
        c.dialog, [&](ScriptedBackend& k) { Down(k, c.downs).Enter().Type("ab cd|ef;").Enter(); });
    EXPECT_EQ("ab cd|e", run.label) << c.title;
    EXPECT_EQ("ab cd|e", run.value) << c.title;
    // The first wait of the entry, before anything is typed.
    const std::size_t entry = static_cast<std::size_t>(c.downs) + 1;
    ASSERT_LT(entry, run.screens.size());
    EXPECT_EQ(Rows({{2, c.title}, {4, c.limit}, {5, c.prompt}}), run.screens[entry]) << c.title;

    // Enter alone is a valid entry: it replaces the "NA" that the run starts with by an empty
    // text, unlike Esc in the menu, which keeps it.
    const DialogRun empty =
        RunDialog(c.dialog, [&](ScriptedBackend& k) { Down(k, c.downs).Enter().Enter(); });
    EXPECT_EQ("", empty.label) << c.title;
    EXPECT_EQ("", empty.value) << c.title;
  }
}

TEST(OptionDialogsTest, MissingMarkerOtherFullStopIsTheSameAsTheFirstChoice) {
  const DialogRun run = RunDialog(ChooseMissingMarker,
                                  [](ScriptedBackend& k) { Down(k, 4).Enter().Type(".").Enter(); });
  EXPECT_EQ(".", run.label);
  EXPECT_EQ(".", run.value);
}

TEST(OptionDialogsTest, SpacesAsksForOneToSevenBlanks) {
  // The value starts as one blank and the loop adds the others from the second on, so 1 adds none
  // and 7 adds six. The label doesn't tell the count.
  for (int count = 1; count <= 7; ++count) {
    const DialogRun run = RunDialog(ChooseSeparator, [&](ScriptedBackend& k) {
      Down(k, 1).Enter().Type(std::to_string(count)).Enter();
    });
    EXPECT_EQ("Spaces", run.label);
    EXPECT_EQ(std::string(static_cast<std::size_t>(count), ' '), run.value);
  }
}

TEST(OptionDialogsTest, SpacesRefusesZeroAndEight) {
  // The console is built here instead of through RunDialog because the last check needs the screen
  // after the final key, while RunDialog keeps only the screens at key waits.
  ScriptedBackend keys;
  Down(keys, 1).Enter().Type("0").Enter().Type("8").Enter().Type("2").Enter();
  Console console(keys);
  Setting label = "Tabs", value = "\t";
  ChooseSeparator(console, label, value);
  EXPECT_EQ("Spaces", label);
  EXPECT_EQ("  ", value);
  // One bell for each refused entry, 0 and 8; the 2 is accepted silently.
  EXPECT_EQ(2, console.screen().bells());
  // A refused entry stays visible and the next prompt goes on the row below, so the 8 shows after
  // the first message and the 2 after the second.
  EXPECT_EQ(Rows({{2, "Column Separators"},
                  {4, "How many spaces? 0"},
                  {5, "     Must be in the range 1--7.  Re-enter: 8"},
                  {6, "     Must be in the range 1--7.  Re-enter: 2"}}),
            ScreenText(console.screen()));
}

}  // namespace
