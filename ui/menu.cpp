// The cursor-key menu.
#include "ui/menu.h"

#include <string>

namespace {

// Draws a list of items with a help line below it, then reads keys until Enter or Esc settles the
// result. The highlight moves by rewriting the old item in normal colours and the new one in
// inverse. That relies on highlight() leaving the normal colours set and the cursor on the item's
// first character.
constexpr const char* kHelpLine = "   Use cursor control keys for selection, <Enter> to select.";
constexpr std::uint8_t kEnter = 13;
constexpr std::uint8_t kEsc = 27;

// The switch in ChooseFromMenu treats a code accepted here but without a case there as End.
bool IsMenuScan(std::uint8_t code) {
  switch (code) {
    case scan::kHome:
    case scan::kUp:
    case scan::kPageUp:
    case scan::kLeft:
    case scan::kRight:
    case scan::kEnd:
    case scan::kDown:
    case scan::kPageDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

void ChooseFromMenu(Console& console, std::int16_t& result, std::int16_t count, std::int16_t column,
                    std::int16_t topRow, const MenuItems& items, std::int16_t initial) {
  // The callers never pass a count outside 1..17; an empty menu just waits for Enter or Esc.
  if (count > MenuItems::kSlots) count = MenuItems::kSlots;
  if (count < 0) count = 0;
  // Column 13 gives 12 blanks; the test keeps a column below 1 from turning into a huge unsigned
  // length.
  const std::string indent(column > 1 ? static_cast<std::size_t>(column - 1) : 0, ' ');

  console.GotoXY(1, topRow);
  for (int i = 1; i <= count; ++i) {
    console.Write(indent);
    console.Write(items[i]);
    console.WriteLn();
  }
  console.GotoXY(1, topRow + count + 2);
  console.Write(kHelpLine);
  console.WriteLn();

  // -1 keeps the loop running; it cannot be a choice, as those are 0 to count.
  result = -1;
  int current = initial > count ? count : (initial >= 1 ? initial : 1);
  auto highlight = [&] {
    if (count == 0) return;
    console.SetForeground(0);
    console.SetBackground(15);
    console.GotoXY(column, topRow + current - 1);
    console.Write(items[current]);
    console.SetForeground(15);
    console.SetBackground(0);
    console.GotoXY(column, topRow + current - 1);
  };
  highlight();

  while (result == -1) {
    const std::uint8_t code = console.ReadKey();
    if (code == 0) {
      // The second byte is taken even when the key is ignored, or it would be read next as an
      // ordinary key.
      const std::uint8_t key = console.ReadKey();
      if (!IsMenuScan(key) || count == 0) continue;
      console.Write(items[current]);  // the cursor stands on its first character
      switch (key) {
        case scan::kUp:
        case scan::kLeft:
          current = current == 1 ? count : current - 1;
          break;
        case scan::kDown:
        case scan::kRight:
          current = current == count ? 1 : current + 1;
          break;
        case scan::kHome:
        case scan::kPageUp:
          current = 1;
          break;
        default:  // End, PgDn
          current = count;
          break;
      }
      highlight();
    } else if (code == kEnter) {
      result = static_cast<std::int16_t>(count == 0 ? 0 : current);
    } else if (code == kEsc) {
      result = 0;
    }
  }
}
