// The conversion options menu.
#include "convert/conversion_menu.h"

#include <cstdint>

#include "convert/option_dialogs.h"

namespace {

// Runs the options screen as a loop: draw the page, refill the shared item list from the current
// labels, wait for a choice, then open that setting's dialog or leave. The dialogs write straight
// into the options, so the next pass shows the new label without further work.
enum : std::int16_t {
  kConvertItem = 4,
  kReturnItem = 5,
};

// "currently:" stands at the same column in the three setting items.
constexpr const char* kSettingItems[kSettingCount] = {
    "Select Symbols to Identify Missing Data, currently:  ",
    "Select Symbols Enclosing Country Name,   currently:  ",
    "Select Column Separators,                currently:  ",
};

void DrawScreen(Console& console, const ConversionOptions& options) {
  console.ClearScreen();
  console.Write("Change the Format of a ZEM 5.6 ASCII File");
  console.WriteLn();
  console.WriteLn();
  console.Write("   Select Values to be used in output file:");
  console.WriteLn();

  console.GotoXY(3, 19);
  console.Write("The file will be converted to the format specified by the");
  console.Write(" menu above.");
  console.WriteLn();
  // The cursor is on row 19 here, so the two line ends put the note on row 21.
  if (options.stillDefault) {
    console.WriteLn();
    console.Write("  The default conversion will output a Lotus-compatible");
    console.Write(" file.");
    console.WriteLn();
  }
}

void FillItems(MenuItems& items, const ConversionOptions& options) {
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    // The list counts from 1: setting 0 fills item 1, and items 4 and 5 follow the three settings.
    MenuItem& item = items[static_cast<int>(i) + 1];
    item = kSettingItems[i];
    item.Append(options.labels[i]);
  }
  items[kConvertItem] = "Convert the File";
  items[kReturnItem] = "Return to Main Menu (without converting)";
}

// The dialog of each setting, in the order of the menu.
using SettingDialog = void (*)(Console&, Setting&, Setting&);
// Must keep the order of SettingIndex, since choice 2 picks entry 1 here and also labels[1] and
// values[1].
constexpr SettingDialog kDialogs[kSettingCount] = {ChooseMissingMarker, ChooseNameQuotes,
                                                   ChooseSeparator};

}  // namespace

bool ConversionMenu(Console& console, MenuItems& items, ConversionOptions& options) {
  std::int16_t choice = 0;
  for (;;) {
    DrawScreen(console, options);
    FillItems(items, options);
    // The last choice goes back in as the starting item, so the highlight returns to the setting
    // just visited.
    ChooseFromMenu(console, choice, 5, 9, 7, items, choice);
    if (choice >= 1 && choice <= static_cast<std::int16_t>(kSettingCount)) {
      const auto setting = static_cast<std::size_t>(choice - 1);
      kDialogs[setting](console, options.labels[setting], options.values[setting]);
      options.stillDefault = false;  // also when the dialog was left with Esc
      continue;
    }
    // Esc also ends up here and gives false, as it does not yield item 4.
    return choice == kConvertItem;
  }
}
