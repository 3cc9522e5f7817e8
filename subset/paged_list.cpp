// The paged check list.
#include "subset/paged_list.h"

#include <algorithm>

#include "ui/menu.h"

namespace {

// Each pass of the list's loop draws the screen, builds the current page's items from the
// catalogue, lets the menu set the choice, then flips a tick or turns the page. Ticks are flipped
// in the catalogue itself, so they outlast the run and show on the next draw.
constexpr std::int16_t kMenuColumn = 13;
constexpr std::int16_t kMenuTopRow = 5;
constexpr int kPageColumn = 40;

// The menu items of one page and where its entries start.
struct Page {
  MenuItems items;
  std::int16_t itemCount = 0;
  int offset = 0;      // 1 when item 1 is "Previous Page"
  int firstEntry = 1;  // the entry of item offset + 1
};

// Items are numbered from 1. With 43 entries in pages of 10, page 5 starts at entry 41, stops at
// 43 and gets no "Next Page"; with count 0 no item is built.
Page BuildPage(Catalogue& catalogue, const PagedListDescription& list, int count, int page,
               const Paging& paging) {
  Page built;
  built.offset = page == 1 ? 0 : 1;
  built.firstEntry = (page - 1) * list.pageSize + 1;
  const int lastEntry = std::min(page * list.pageSize, count);
  int n = 0;
  if (page > 1) built.items[++n] = "Previous Page";
  for (int entry = built.firstEntry; entry <= lastEntry; ++entry) {
    MenuItem& item = built.items[++n];
    item = list.tick(catalogue, entry) ? "X  " : "   ";
    item += list.label(catalogue, entry);
  }
  if (page < paging.pageCount) built.items[++n] = "Next Page";
  built.itemCount = static_cast<std::int16_t>(n);
  return built;
}

}  // namespace

Paging PagingFor(int count, int pageSize) {
  if (count < 1) return {0, 0};
  // The page size must not be 0 here. 28 entries by 14 leave remainder 0, which means a full last
  // page of 14, not an empty third page.
  const int remainder = count % pageSize;
  return {count / pageSize + (remainder != 0 ? 1 : 0), remainder != 0 ? remainder : pageSize};
}

bool RunPagedList(Console& console, Catalogue& catalogue, const PagedListDescription& list) {
  const int count = std::max(list.count(catalogue), 0);
  const Paging paging = PagingFor(count, list.pageSize);
  int page = 1;
  std::int16_t choice = 0;
  for (;;) {
    console.ClearScreen();
    console.Write(list.headline);
    console.WriteLn();
    console.Write("   Press <Esc> to Return to Menu");
    console.WriteLn();
    const Page shown = BuildPage(catalogue, list, count, page, paging);
    console.GotoXY(kPageColumn, list.pageRow);
    console.Write("Page ");
    console.WriteInt(page);
    console.WriteLn();
    ChooseFromMenu(console, choice, shown.itemCount, kMenuColumn, kMenuTopRow, shown.items, choice);

    if (choice == 0) break;
    // Item 1 turns back only when there is an earlier page; on page 1 it is an entry. The last
    // item is guarded the same way on the last page.
    if (page != 1 && choice == 1) {
      --page;  // the choice stays 1
    } else if (page != paging.pageCount && choice == shown.itemCount) {
      ++page;
      choice = 1;
    } else {
      // On page 2 of a ten-entry list, item 2 gives 11 + 2 - 1 - 1 = entry 11, because "Previous
      // Page" takes item 1.
      const int entry = shown.firstEntry + choice - 1 - shown.offset;
      if (entry >= 1 && entry <= count) {
        bool& tick = list.tick(catalogue, entry);
        tick = !tick;
      }
      ++choice;  // past the last item the menu keeps the highlight on the last one
    }
  }
  // Looks at the whole list rather than at the flips made in this run, so ticks set before it
  // count too.
  for (int entry = 1; entry <= count; ++entry) {
    if (list.tick(catalogue, entry)) return true;
  }
  return false;
}
