// Ticks said as selection texts.
#include "cli/selection_text.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/selection.h"
#include "dataset/padding.h"
#include "text/name_text.h"

namespace {

// One list of the catalogue: how many entries it has, where an entry's tick is, and the job's
// reader of its selections.
struct TickList {
  std::int16_t Catalogue::*count;
  bool& (*tick)(Catalogue& catalogue, int entry);
  JobEnd (*read)(const std::string& selection, Catalogue& catalogue);
};

const TickList kCountries = {&Catalogue::countryCount,
                             [](Catalogue& c, int k) -> bool& { return c.countries[k].selected; },
                             TickCountries};
const TickList kYears = {&Catalogue::yearCount,
                         [](Catalogue& c, int k) -> bool& { return c.yearSelected[k]; }, TickYears};
const TickList kVariables = {&Catalogue::variableCount,
                             [](Catalogue& c, int k) -> bool& { return c.variables[k].selected; },
                             TickVariables};

using Ticks = std::vector<bool>;  // entry k at index k; index 0 unused

// The ticks of the list. The catalogue is a copy of its own, as every one the reader ticks.
Ticks TicksOf(const TickList& list, Catalogue& catalogue) {
  const int count = catalogue.*list.count;
  Ticks ticks(static_cast<std::size_t>(count) + 1, false);
  for (int k = 1; k <= count; ++k) {
    ticks[static_cast<std::size_t>(k)] = list.tick(catalogue, k);
  }
  return ticks;
}

// What the job ticks for text, or nothing when it refuses the text.
std::optional<Ticks> TicksRead(const TickList& list, const std::string& text,
                               const Catalogue& catalogue) {
  Catalogue scratch = catalogue;
  for (int k = 1; k <= scratch.*list.count; ++k) list.tick(scratch, k) = false;
  if (!list.read(text, scratch).done()) return std::nullopt;
  return TicksOf(list, scratch);
}

// Whether every tick of `part` is one of `whole`.
bool Within(const Ticks& part, const Ticks& whole) {
  for (std::size_t k = 1; k < part.size(); ++k) {
    if (part[k] && !whole[k]) return false;
  }
  return true;
}

// The text for the list: "all" when every entry is ticked, else the items, one for each
// ticked entry that no earlier item ticks already, each the first of the entry's candidates
// that ticks no entry beyond the ticked ones. Checked whole by the reader at the end.
std::optional<std::string> ListText(
    const TickList& list, const Catalogue& catalogue,
    const std::function<std::vector<std::string>(int entry)>& candidates) {
  Catalogue now = catalogue;
  const Ticks wanted = TicksOf(list, now);
  const int count = catalogue.*list.count;
  bool any = false;
  bool every = count > 0;
  for (int k = 1; k <= count; ++k) {
    any = any || wanted[static_cast<std::size_t>(k)];
    every = every && wanted[static_cast<std::size_t>(k)];
  }
  if (!any) return std::nullopt;
  if (every && TicksRead(list, "all", catalogue) == wanted) return "all";

  std::string text;
  Ticks covered(wanted.size(), false);
  for (int k = 1; k <= count; ++k) {
    if (!wanted[static_cast<std::size_t>(k)] || covered[static_cast<std::size_t>(k)]) continue;
    bool named = false;
    for (const std::string& item : candidates(k)) {
      if (item.empty()) continue;
      const std::optional<Ticks> ticks = TicksRead(list, item, catalogue);
      if (!ticks || !Within(*ticks, wanted)) continue;
      for (std::size_t e = 1; e < covered.size(); ++e) covered[e] = covered[e] || (*ticks)[e];
      text += (text.empty() ? "" : ",") + item;
      named = true;
      break;
    }
    if (!named) return std::nullopt;
  }
  if (TicksRead(list, text, catalogue) != wanted) return std::nullopt;
  return text;
}

std::string Trimmed(std::string_view field) { return std::string(TrimBlanks(field)); }

// A field as the readers take it: as the jobs show it, and where it holds a wildcard character
// also as the pattern that matches it alone (LiteralItem), for a reader that takes wildcards.
std::vector<std::string> AsItems(std::string_view field) {
  const std::string bare = Trimmed(field);
  std::string shown = name_text::Shown(bare);
  std::string literal = LiteralItem(bare);
  if (literal == shown) return {shown};
  return {std::move(shown), std::move(literal)};
}

std::string YearText(const Catalogue& catalogue, int entry) {
  return std::to_string(catalogue.YearOf(entry));
}

}  // namespace

std::optional<std::string> CountriesText(const Catalogue& catalogue) {
  return ListText(kCountries, catalogue, [&catalogue](int k) {
    std::vector<std::string> items = AsItems(catalogue.countries[k].code);
    for (std::string& item : AsItems(catalogue.countries[k].name)) items.push_back(item);
    return items;
  });
}

std::optional<std::string> VariablesText(const Catalogue& catalogue) {
  return ListText(kVariables, catalogue,
                  [&catalogue](int k) { return AsItems(catalogue.variables[k].name); });
}

std::optional<std::string> YearsText(const Catalogue& catalogue) {
  // A run of ticked entries from k on, as a range in the order of the list of years (which
  // wraps from 32767 to -32768 where the index's first year asks for it).
  return ListText(kYears, catalogue, [&catalogue](int k) {
    int last = k;
    while (last < catalogue.yearCount && catalogue.yearSelected[last + 1]) ++last;
    const std::string first = YearText(catalogue, k);
    return std::vector<std::string>{last == k ? first : first + "-" + YearText(catalogue, last)};
  });
}
