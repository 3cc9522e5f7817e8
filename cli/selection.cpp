// Selections by code, name, year and range.
#include "cli/selection.h"

#include <functional>
#include <string_view>
#include <vector>

#include "dataset/letter_case.h"
#include "dataset/padding.h"

namespace {

// Whether a field of the index, without its padding blanks, is the given text, letter case
// aside.
bool Names(std::string_view field, std::string_view given) {
  return EqualIgnoringCase(TrimBlanks(field), given);
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The entries of a comma-separated list, blanks around each dropped; "all" stands for every
// entry of the table and comes back as an empty list with `all` set.
struct Items {
  std::vector<std::string_view> items;
  bool all = false;
};

JobEnd SplitList(std::string_view selection, const char* option, const char* what, Items& out) {
  if (TrimBlanks(selection).empty()) {
    return BadInput(std::string(option) + " is empty; give " + what +
                    " separated by commas, or all");
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = selection.find(',', start);
    const std::string_view item = TrimBlanks(selection.substr(start, comma - start));
    if (item.empty()) {
      return BadInput(std::string(option) + " " + Quoted(selection) +
                      " has an empty entry; separate " + what + " by single commas");
    }
    if (Names(item, "all")) {
      out.all = true;
    } else {
      out.items.push_back(item);
    }
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
}

// How one list of the catalogue is named in messages and reached.
struct ListKind {
  const char* option;       // "-c"
  const char* what;         // "country codes or names": what a list holds
  const char* unknown;      // "no country's code or name": what an unknown item is
  const char* listCommand;  // the command that shows the right ones
  std::size_t longest;      // the width of the widest field an item is compared with
  bool& (*tick)(Catalogue& catalogue, int entry);
};

// Items first..last of a list as they stand in the selection, the commas between them kept.
std::string_view Rejoined(const std::vector<std::string_view>& items, std::size_t first,
                          std::size_t last) {
  const char* start = items[first].data();
  return std::string_view(start, items[last].data() + items[last].size() - start);
}

// Ticks the entries 1..count that some item of the list matches, and only those. A name that
// holds a comma ("Korea, Rep.") comes split into several items: the longest run of items that,
// joined again, matches an entry is taken as one.
JobEnd TickMatching(const std::string& selection, const ListKind& kind, int count,
                    const std::function<bool(int, std::string_view)>& matches,
                    Catalogue& catalogue) {
  Items list;
  if (JobEnd end = SplitList(selection, kind.option, kind.what, list); !end.done()) return end;
  const auto matchesAny = [&](std::string_view item) {
    for (int k = 1; k <= count; ++k) {
      if (matches(k, item)) return true;
    }
    return false;
  };
  std::vector<bool> wanted(static_cast<std::size_t>(count) + 1, list.all);
  for (std::size_t first = 0; first < list.items.size();) {
    std::size_t taken = 0;
    for (std::size_t last = first; last < list.items.size(); ++last) {
      const std::string_view run = Rejoined(list.items, first, last);
      if (run.size() > kind.longest) break;
      if (matchesAny(run)) taken = last - first + 1;
    }
    if (taken == 0) {
      return BadInput(std::string(kind.option) + " " + Quoted(list.items[first]) + " is " +
                      kind.unknown + "; " + kind.listCommand + " shows them");
    }
    const std::string_view item = Rejoined(list.items, first, first + taken - 1);
    for (int k = 1; k <= count; ++k) {
      if (matches(k, item)) wanted[static_cast<std::size_t>(k)] = true;
    }
    first += taken;
  }
  if (count < 1) return BadInput(std::string("the data set holds no ") + kind.what);
  for (int k = 1; k <= count; ++k) kind.tick(catalogue, k) = wanted[static_cast<std::size_t>(k)];
  return {};
}

// A year as the command line writes it: digits only, at most five of them.
bool ParseYear(std::string_view text, int& year) {
  if (text.empty() || text.size() > 5) return false;
  year = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    year = year * 10 + (c - '0');
  }
  return true;
}

std::string YearSpan(const Catalogue& catalogue) {
  if (catalogue.yearCount < 1) return "the data set holds no years";
  return "the data set has the years " + std::to_string(catalogue.YearOf(1)) + " to " +
         std::to_string(catalogue.YearOf(catalogue.yearCount));
}

bool HasYear(const Catalogue& catalogue, int year) {
  for (int k = 1; k <= catalogue.yearCount; ++k) {
    if (catalogue.YearOf(k) == year) return true;
  }
  return false;
}

}  // namespace

JobEnd TickCountries(const std::string& selection, Catalogue& catalogue) {
  static constexpr ListKind kCountries = {
      "-c",
      "country codes or names",
      "no country's code or name",
      "zem56 list countries",
      decltype(CountryEntry::name)::kCapacity,
      [](Catalogue& c, int k) -> bool& { return c.countries[k].selected; }};
  return TickMatching(
      selection, kCountries, catalogue.countryCount,
      [&catalogue](int k, std::string_view item) {
        return Names(catalogue.countries[k].code, item) || Names(catalogue.countries[k].name, item);
      },
      catalogue);
}

JobEnd TickVariables(const std::string& selection, Catalogue& catalogue) {
  static constexpr ListKind kVariables = {
      "-v",
      "variable names",
      "no variable's name",
      "zem56 list variables",
      decltype(VariableEntry::name)::kCapacity,
      [](Catalogue& c, int k) -> bool& { return c.variables[k].selected; }};
  return TickMatching(
      selection, kVariables, catalogue.variableCount,
      [&catalogue](int k, std::string_view item) {
        return Names(catalogue.variables[k].name, item);
      },
      catalogue);
}

JobEnd TickYears(const std::string& selection, Catalogue& catalogue) {
  // Every item is checked before any tick is set, so that a wrong one leaves no ticks.
  Items list;
  if (JobEnd end = SplitList(selection, "-y", "years or ranges of years", list); !end.done()) {
    return end;
  }
  std::vector<std::pair<int, int>> ranges;
  if (list.all) ranges.emplace_back(-1, 1 << 20);
  for (std::string_view item : list.items) {
    const std::size_t dash = item.find('-');
    int from = 0;
    int to = 0;
    const bool parsed = dash == std::string_view::npos
                            ? ParseYear(item, from) && ParseYear(item, to)
                            : ParseYear(TrimBlanks(item.substr(0, dash)), from) &&
                                  ParseYear(TrimBlanks(item.substr(dash + 1)), to);
    if (!parsed) {
      return BadInput("-y " + Quoted(item) + " is not a year or a range of years; write 1990 or " +
                      "1960-1990");
    }
    if (from > to) {
      return BadInput("-y " + Quoted(item) + " runs backwards; write the earlier year first");
    }
    for (int year : {from, to}) {
      if (!HasYear(catalogue, year)) {
        return BadInput("-y " + Quoted(item) + ": " + std::to_string(year) +
                        " is not in the data set; " + YearSpan(catalogue));
      }
    }
    ranges.emplace_back(from, to);
  }
  if (catalogue.yearCount < 1) return BadInput(YearSpan(catalogue));
  for (int k = 1; k <= catalogue.yearCount; ++k) {
    bool wanted = false;
    const int year = catalogue.YearOf(k);
    for (const auto& [from, to] : ranges) wanted = wanted || (year >= from && year <= to);
    catalogue.yearSelected[k] = wanted;
  }
  return {};
}
