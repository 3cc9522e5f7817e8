// The three settings dialogs: one routine, driven by a small description of each dialog.
#include "convert/option_dialogs.h"

#include <cstdint>

#include "ui/menu.h"
#include "ui/prompts.h"

namespace {

// What choosing an item does.
enum class Action {
  kFixed,   // label and value as the item's table row says
  kSpaces,  // asks for a count of blanks
  kOther,   // asks for the text
};

struct Choice {
  const char* item;   // the menu text, which is also the label
  const char* value;  // what the conversion writes (kFixed only)
  Action action;
};

constexpr int kMaxChoices = 5;

struct Dialog {
  const char* title;
  int count;
  Choice choices[kMaxChoices];
  const char* otherLimit;   // the "Other" screen's limit message
  const char* otherPrompt;  // and its entry prompt
};

constexpr Dialog kMissingMarkerDialog = {
    "Select Item to be Used to Identify Missing Data",
    5,
    {{".", ".", Action::kFixed},
     {"\"   .\"", "\"   .\"", Action::kFixed},
     {"\"\"", "\"\"", Action::kFixed},
     {"NA", "NA", Action::kFixed},
     {"Other", "", Action::kOther}},
    "Item must be no longer than 7 characters.",
    "Enter item: ",
};

// The limit messages below name 5 characters, but an entry keeps up to 7 like any setting.
constexpr Dialog kNameQuotesDialog = {
    "Symbols Enclosing Country Name",
    4,
    {{"\"", "\"", Action::kFixed},
     {"'", "'", Action::kFixed},
     {"Nothing", "", Action::kFixed},
     {"Other", "", Action::kOther}},
    "Symbols must be no longer than 5 characters.",
    "Enter symbols: ",
};

constexpr Dialog kSeparatorDialog = {
    "Column Separators",
    4,
    {{"Tabs", "\t", Action::kFixed},
     {"Spaces", "", Action::kSpaces},
     {",", ",", Action::kFixed},
     {"Other", "", Action::kOther}},
    "String must be no longer than 5 characters.",
    "Enter string: ",
};

// Clears the screen and writes the title on row 2.
void DrawTitle(Console& console, const Dialog& dialog) {
  console.ClearScreen();
  console.WriteLn();
  console.Write(dialog.title);
  console.WriteLn();
}

void AskOther(Console& console, const Dialog& dialog, Setting& label, Setting& value) {
  DrawTitle(console, dialog);
  console.WriteLn();
  console.Write(dialog.otherLimit);
  console.WriteLn();
  console.Write(dialog.otherPrompt);
  console.ReadLine(label);
  value = label;
}

void AskSpaces(Console& console, const Dialog& dialog, Setting& label, Setting& value) {
  value = " ";
  label = "Spaces";
  DrawTitle(console, dialog);
  console.WriteLn();
  console.Write("How many spaces? ");
  std::int16_t count = 0;
  // The blanks are the separator's value, which holds at most kSettingWidth characters.
  ReadIntegerInRange(console, count, 1, static_cast<std::int16_t>(kSettingWidth));
  for (std::int16_t i = 2; i <= count; ++i) value.Append(' ');
}

void RunDialog(Console& console, const Dialog& dialog, Setting& label, Setting& value) {
  DrawTitle(console, dialog);
  MenuItems items;
  for (int i = 0; i < dialog.count; ++i) items[i + 1] = dialog.choices[i].item;
  std::int16_t choice = 0;
  ChooseFromMenu(console, choice, static_cast<std::int16_t>(dialog.count), 13, 7, items, 0);
  if (choice < 1 || choice > dialog.count) return;

  const Choice& chosen = dialog.choices[choice - 1];
  switch (chosen.action) {
    case Action::kFixed:
      label = chosen.item;
      value = chosen.value;
      break;
    case Action::kSpaces:
      AskSpaces(console, dialog, label, value);
      break;
    case Action::kOther:
      AskOther(console, dialog, label, value);
      break;
  }
}

}  // namespace

void ChooseMissingMarker(Console& console, Setting& label, Setting& value) {
  RunDialog(console, kMissingMarkerDialog, label, value);
}

void ChooseNameQuotes(Console& console, Setting& label, Setting& value) {
  RunDialog(console, kNameQuotesDialog, label, value);
}

void ChooseSeparator(Console& console, Setting& label, Setting& value) {
  RunDialog(console, kSeparatorDialog, label, value);
}
