// The paged check list: one catalogue table shown a page at a time in the cursor-key menu,
// where Enter flips an entry's tick and "Previous Page" / "Next Page" turn the pages.
//
// The country, year and variable lists are this one routine with a small description each.
#ifndef ZEM56_SUBSET_PAGED_LIST_H_
#define ZEM56_SUBSET_PAGED_LIST_H_

#include <cstdint>

#include "console/console.h"
#include "dataset/catalogue.h"
#include "ui/menu.h"

// What tells one list from another.
struct PagedListDescription {
  int pageSize;          // entries on a full page
  const char* headline;  // row 1
  int pageRow;           // row of the "Page " line, at column 40
  int (*count)(const Catalogue& catalogue);
  bool& (*tick)(Catalogue& catalogue, int entry);
  // The entry's text after its mark.
  MenuItem (*label)(const Catalogue& catalogue, int entry);
};

// How the entries of a list fall into pages.
struct Paging {
  int pageCount;        // 0 for an empty list
  int lastPageEntries;  // entries on the last page
};
Paging PagingFor(int count, int pageSize);

// Runs the list from page 1 until Esc and gives back whether any entry 1..count holds a tick.
// An empty list (count below 1) shows a page without entries, "Page 1" and the help line;
// Enter or Esc leaves it.
bool RunPagedList(Console& console, Catalogue& catalogue, const PagedListDescription& list);

#endif  // ZEM56_SUBSET_PAGED_LIST_H_
