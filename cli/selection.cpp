// Selections by code, name, pattern, year and range.
#include "cli/selection.h"

#include <fnmatch.h>

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "cli/suggestions.h"
#include "dataset/letter_case.h"
#include "dataset/padding.h"
#include "text/cp437.h"
#include "text/name_text.h"

namespace {

bool IsPattern(std::string_view item) {
  return item.find_first_of("*?[") != std::string_view::npos;
}

// An item of a selection, as typed and as the bytes of the index it stands for (name_text.h);
// an item that holds a character no name can hold stands for nothing.
struct Typed {
  std::string_view text;
  bool pattern;
  std::optional<std::string> bytes;

  explicit Typed(std::string_view typed)
      : text(typed), pattern(IsPattern(typed)), bytes(name_text::Typed(typed, pattern)) {}
};

// Whether a field of the index, without its padding blanks, is what an item names: the same
// text, letter case aside, or for a pattern a text it matches, letter case aside. The program
// keeps the C locale, in which fnmatch folds the ASCII letters only, as EqualIgnoringCase.
bool FieldMatches(std::string_view field, const Typed& item) {
  if (!item.bytes) return false;
  const std::string_view text = TrimBlanks(field);
  if (!item.pattern) return EqualIgnoringCase(text, *item.bytes);
  return fnmatch(item.bytes->c_str(), std::string(text).c_str(), FNM_CASEFOLD) == 0;
}

std::string Quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

// The typed text without the characters that no name can hold, for a hint on what it may
// have meant.
std::string Readable(std::string_view typed) {
  std::string kept;
  while (!typed.empty()) {
    const file_names::Utf8Character c = file_names::DecodeUtf8(typed);
    const std::size_t length = std::max<std::size_t>(1, c.length);
    if (c.length < 2 || cp437::FromCodePoint(c.codePoint) != 0) kept += typed.substr(0, length);
    typed.remove_prefix(length);
  }
  return name_text::Typed(kept).value_or("");
}

// The entries of a comma-separated list, blanks around each dropped; "all" stands for every
// entry of the table and comes back as `all` set beside the other entries.
struct Items {
  std::vector<std::string_view> items;
  bool all = false;
};

JobEnd SplitList(std::string_view selection, const char* option, const char* what, Items& out) {
  if (TrimBlanks(selection).empty()) {
    return UsageError(std::string(option) + " is empty; give " + what +
                      " separated by commas, or all");
  }
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = selection.find(',', start);
    const std::string_view item = TrimBlanks(selection.substr(start, comma - start));
    if (item.empty()) {
      return UsageError(std::string(option) + " " + Quoted(selection) +
                        " has an empty entry; separate " + what + " by single commas");
    }
    if (EqualIgnoringCase(item, "all")) {
      out.all = true;
    } else {
      out.items.push_back(item);
    }
    if (comma == std::string_view::npos) return {};
    start = comma + 1;
  }
}

// A field of an entry that items are compared with, padded as the index holds it.
struct Field {
  std::string_view text;
  std::size_t width;  // the field's width in the index
  bool isName;        // a name, which the index may have cut; else a code
};

// How one list of the catalogue is named in messages and reached.
struct ListKind {
  const char* option;       // "-c"
  const char* what;         // "country codes or names": what a list holds
  const char* unknown;      // "no country's code or name": what an unknown item is
  const char* listCommand;  // the command that shows the right ones
  std::size_t longest;      // the width of the widest field an item is compared with
  int (*count)(const Catalogue& catalogue);
  std::vector<Field> (*fields)(const Catalogue& catalogue, int entry);
  bool& (*tick)(Catalogue& catalogue, int entry);
};

bool EntryMatches(const ListKind& kind, const Catalogue& catalogue, int k, const Typed& item) {
  for (const Field& field : kind.fields(catalogue, k)) {
    if (FieldMatches(field.text, item)) return true;
  }
  return false;
}

// The error of an item that names no entry: with the entries close to it, if there are any,
// else with the command that lists them all. A pattern gets no suggestions: it says already
// what it is after.
JobEnd Unknown(const ListKind& kind, std::string_view item, const Catalogue& catalogue) {
  std::string message = std::string(kind.option) + " " + Quoted(item) +
                        (IsPattern(item) ? " matches " : " is ") + kind.unknown;
  std::vector<Candidate> candidates;
  for (int k = 1; k <= kind.count(catalogue); ++k) {
    std::vector<Field> fields = kind.fields(catalogue, k);
    // An entry is shown by its name rather than its code when both are as close.
    std::stable_partition(fields.begin(), fields.end(), [](const Field& f) { return f.isName; });
    for (const Field& field : fields) {
      const std::string_view text = TrimBlanks(field.text);
      candidates.push_back({k, text, field.isName && text.size() == field.width});
    }
  }
  // An item that stands for no bytes is compared by what it holds beside the characters no
  // name can hold.
  const std::optional<std::string> bytes = name_text::Typed(item);
  const std::vector<std::string_view> close =
      IsPattern(item) ? std::vector<std::string_view>()
                      : CloseCandidates(bytes ? *bytes : Readable(item), candidates);
  if (close.empty()) return UsageError(message + "; " + kind.listCommand + " shows them");
  std::vector<std::string> items;
  for (const std::string_view text : close) items.push_back(LiteralItem(text));
  return UsageError(message + "; " + DidYouMean(items));
}

// Items first..last of a list as they stand in the selection, the commas between them kept.
std::string_view Rejoined(const std::vector<std::string_view>& items, std::size_t first,
                          std::size_t last) {
  const char* start = items[first].data();
  return std::string_view(start, items[last].data() + items[last].size() - start);
}

// Ticks the entries that some item of the selections matches, and only those. A name that
// holds a comma ("Korea, Rep.") comes split into several items: the longest run of items that,
// joined again, names an entry is taken as one. A pattern is taken alone, so that a list of
// patterns never runs together into one.
JobEnd TickMatching(const std::vector<std::string>& selections, const ListKind& kind,
                    Catalogue& catalogue) {
  const int count = kind.count(catalogue);
  const auto namesAny = [&](const Typed& item) {
    for (int k = 1; k <= count; ++k) {
      if (EntryMatches(kind, catalogue, k, item)) return true;
    }
    return false;
  };
  std::vector<bool> wanted(static_cast<std::size_t>(count) + 1, false);
  for (const std::string& selection : selections) {
    Items list;
    if (JobEnd end = SplitList(selection, kind.option, kind.what, list); !end.done()) return end;
    if (list.all) wanted.assign(wanted.size(), true);
    for (std::size_t first = 0; first < list.items.size();) {
      std::size_t taken = 0;
      for (std::size_t last = first; last < list.items.size(); ++last) {
        if (IsPattern(list.items[last])) {
          if (last == first && namesAny(Typed(list.items[last]))) taken = 1;
          break;
        }
        const Typed run(Rejoined(list.items, first, last));
        if (run.bytes && run.bytes->size() > kind.longest) break;
        if (namesAny(run)) taken = last - first + 1;
      }
      if (taken == 0) return Unknown(kind, list.items[first], catalogue);
      const Typed item(Rejoined(list.items, first, first + taken - 1));
      for (int k = 1; k <= count; ++k) {
        if (EntryMatches(kind, catalogue, k, item)) wanted[static_cast<std::size_t>(k)] = true;
      }
      first += taken;
    }
  }
  if (count < 1) return BadInput(std::string("the data set holds no ") + kind.what);
  for (int k = 1; k <= count; ++k) kind.tick(catalogue, k) = wanted[static_cast<std::size_t>(k)];
  return {};
}

// A year as the list of years writes it: a minus sign or none, then at most five digits.
bool ParseYear(std::string_view text, int& year) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative) text.remove_prefix(1);
  if (text.empty() || text.size() > 5) return false;
  year = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    year = year * 10 + (c - '0');
  }
  if (negative) year = -year;
  return true;
}

// A year, or a range of two years joined by a dash. The dash of a range is the first one after
// a digit, so that either year may be negative ("-5--2"); blanks may stand round it.
bool ParseYears(std::string_view item, int& from, int& to) {
  const std::size_t digit = item.find_first_of("0123456789");
  const std::size_t dash = digit == std::string_view::npos ? digit : item.find('-', digit);
  if (dash == std::string_view::npos) return ParseYear(item, from) && ParseYear(item, to);
  return ParseYear(TrimBlanks(item.substr(0, dash)), from) &&
         ParseYear(TrimBlanks(item.substr(dash + 1)), to);
}

std::string YearSpan(const Catalogue& catalogue) {
  if (catalogue.yearCount < 1) return "the data set holds no years";
  return "the data set has the years " + std::to_string(catalogue.YearOf(1)) + " to " +
         std::to_string(catalogue.YearOf(catalogue.yearCount));
}

// The entry of the list of years that holds year, or 0.
int EntryOfYear(const Catalogue& catalogue, int year) {
  for (int k = 1; k <= catalogue.yearCount; ++k) {
    if (catalogue.YearOf(k) == year) return k;
  }
  return 0;
}

}  // namespace

JobEnd TickCountries(const std::vector<std::string>& selections, Catalogue& catalogue) {
  static constexpr ListKind kCountries = {
      "-c",
      "country codes or names",
      "no country's code or name",
      "zem56 list countries",
      decltype(CountryEntry::name)::kCapacity,
      [](const Catalogue& c) -> int { return c.countryCount; },
      [](const Catalogue& c, int k) {
        const CountryEntry& entry = c.countries[k];
        return std::vector<Field>{{entry.code, decltype(entry.code)::kCapacity, false},
                                  {entry.name, decltype(entry.name)::kCapacity, true}};
      },
      [](Catalogue& c, int k) -> bool& { return c.countries[k].selected; }};
  return TickMatching(selections, kCountries, catalogue);
}

JobEnd TickVariables(const std::vector<std::string>& selections, Catalogue& catalogue) {
  static constexpr ListKind kVariables = {
      "-v",
      "variable names",
      "no variable's name",
      "zem56 list variables",
      decltype(VariableEntry::name)::kCapacity,
      [](const Catalogue& c) -> int { return c.variableCount; },
      [](const Catalogue& c, int k) {
        const VariableEntry& entry = c.variables[k];
        return std::vector<Field>{{entry.name, decltype(entry.name)::kCapacity, true}};
      },
      [](Catalogue& c, int k) -> bool& { return c.variables[k].selected; }};
  return TickMatching(selections, kVariables, catalogue);
}

JobEnd TickYears(const std::vector<std::string>& selections, Catalogue& catalogue) {
  // Every item is checked before any tick is set, so that a wrong one leaves no ticks.
  std::vector<bool> wanted(static_cast<std::size_t>(catalogue.yearCount) + 1, false);
  for (const std::string& selection : selections) {
    Items list;
    if (JobEnd end = SplitList(selection, "-y", "years or ranges of years", list); !end.done()) {
      return end;
    }
    if (list.all) wanted.assign(wanted.size(), true);
    for (std::string_view item : list.items) {
      int from = 0;
      int to = 0;
      if (!ParseYears(item, from, to)) {
        return UsageError("-y " + Quoted(item) +
                          " is not a year or a range of years; write 1990 or 1960-1990");
      }
      for (int year : {from, to}) {
        if (EntryOfYear(catalogue, year) == 0) {
          return UsageError("-y " + Quoted(item) + ": " + std::to_string(year) +
                            " is not in the data set; " + YearSpan(catalogue));
        }
      }
      const int first = EntryOfYear(catalogue, from);
      const int last = EntryOfYear(catalogue, to);
      if (first > last) {
        return UsageError("-y " + Quoted(item) + " runs backwards; write the earlier year first");
      }
      for (int k = first; k <= last; ++k) wanted[static_cast<std::size_t>(k)] = true;
    }
  }
  if (catalogue.yearCount < 1) return BadInput(YearSpan(catalogue));
  for (int k = 1; k <= catalogue.yearCount; ++k) {
    catalogue.yearSelected[k] = wanted[static_cast<std::size_t>(k)];
  }
  return {};
}

std::string LiteralItem(std::string_view name) {
  if (!IsPattern(name)) return name_text::Shown(name);
  std::string item;
  for (const char c : name) {
    if (c == '*' || c == '?' || c == '[') {
      item += std::string("[") + c + "]";
    } else if (c == '\\') {
      item += "\\\\";
    } else {
      item += name_text::Shown(std::string_view(&c, 1));
    }
  }
  return item;
}
