// ChooseFromMenu: the cursor-key menu that every screen of the program uses.
#ifndef ZEM56_UI_MENU_H_
#define ZEM56_UI_MENU_H_

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/console.h"
#include "text/short_string.h"

// The text of one menu item.
constexpr std::size_t kMenuItemWidth = 60;
using MenuItem = ShortString<kMenuItemWidth>;

// Seventeen item slots, numbered 1 to 17, of at most kMenuItemWidth characters each.
class MenuItems {
 public:
  static constexpr int kSlots = 17;
  MenuItem& operator[](int slot) { return slots_[static_cast<std::size_t>(slot - 1)]; }
  const MenuItem& operator[](int slot) const { return slots_[static_cast<std::size_t>(slot - 1)]; }

 private:
  std::array<MenuItem, kSlots> slots_;
};

// Draws items 1..count from `column` on rows topRow.., the help line on row topRow+count+2,
// and lets the cursor keys move the highlight, starting on `initial` (0 or less: item 1;
// above count: the last). result becomes the item on which Enter was pressed, or 0 for Esc.
void ChooseFromMenu(Console& console, std::int16_t& result, std::int16_t count, std::int16_t column,
                    std::int16_t topRow, const MenuItems& items, std::int16_t initial);

#endif  // ZEM56_UI_MENU_H_
