// The selections of the subset job on any text: each list either ticks or is refused with a
// message, a refused one changes no tick, the ticks do not depend on those before, "all" ticks
// every entry, letter case does not matter, and a list of years ticks what its items tick one
// by one.
//
// Input: two bytes of the first year, then the -c, -y and -v selections, separated by 0 bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cli/selection.h"
#include "dataset/test_catalogue.h"
#include "fuzz/fuzz_check.h"

namespace {

// Padded codes and names, a name that holds a comma, one that fills its field, an empty code,
// and names that hold the characters of a pattern.
const std::vector<std::pair<const char*, const char*>> kCountries = {
    {"  2", "Afghanistan   "}, {"DEU", "Germany       "}, {"KOR", "Korea, Rep.   "},
    {"PRK", "Korea         "}, {"TTO", "Trinidad & Tob"}, {"", "Star*Land [x] "},
    {"A?B", "all           "},
};
const std::vector<const char*> kVariables = {"POP   ", "GDP   ", "GDP*  ", "LIFEXP", "[A]   ", ""};
constexpr int kYears = 12;

using Tick = JobEnd (*)(const std::string&, Catalogue&);
using Ticks = std::vector<bool>;

// The ticks of one list of the catalogue, entry 1 first.
Ticks TicksOf(const Catalogue& catalogue, char list) {
  Ticks ticks;
  if (list == 'c') {
    for (int k = 1; k <= catalogue.countryCount; ++k)
      ticks.push_back(catalogue.countries[k].selected);
  } else if (list == 'y') {
    for (int k = 1; k <= catalogue.yearCount; ++k) ticks.push_back(catalogue.yearSelected[k]);
  } else {
    for (int k = 1; k <= catalogue.variableCount; ++k)
      ticks.push_back(catalogue.variables[k].selected);
  }
  return ticks;
}

// Sets every tick of every list to `on`, or to alternate ticks when `alternate`.
void SetTicks(Catalogue& catalogue, bool on, bool alternate) {
  const auto value = [&](int k) { return alternate ? k % 2 == 0 : on; };
  for (int k = 1; k <= catalogue.countryCount; ++k) catalogue.countries[k].selected = value(k);
  for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = value(k);
  for (int k = 1; k <= catalogue.variableCount; ++k) catalogue.variables[k].selected = value(k);
}

struct Outcome {
  int status;
  Ticks ticks;
};

Outcome Run(Tick tick, char list, const std::string& selection, std::int16_t firstYear,
            bool alternate) {
  Catalogue catalogue = CatalogueOf(kCountries, kVariables, firstYear, kYears);
  SetTicks(catalogue, false, alternate);
  const Ticks before = TicksOf(catalogue, list);
  const JobEnd end = tick(selection, catalogue);
  FUZZ_CHECK(end.status == kJobDone || end.status == kJobBadInput);
  FUZZ_CHECK(end.done() == end.message.empty());
  if (!end.done()) FUZZ_CHECK(TicksOf(catalogue, list) == before);
  return {end.status, TicksOf(catalogue, list)};
}

// The items of a list as the rule splits it: at every comma, the blanks round each dropped.
std::vector<std::string> Items(const std::string& selection) {
  std::vector<std::string> items(1);
  for (char c : selection) {
    if (c == ',') {
      items.emplace_back();
    } else {
      items.back() += c;
    }
  }
  for (std::string& item : items) {
    item.erase(0, item.find_first_not_of(' '));
    item.erase(item.find_last_not_of(' ') + 1);
  }
  return items;
}

bool IsAll(std::string item) {
  for (char& c : item) c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
  return item == "all";
}

// The selection in the other letter case, but for the letter after a backslash: \t and \n are
// escapes where \T and \N are the letters themselves.
std::string OtherCase(std::string text) {
  bool escaped = false;
  for (char& c : text) {
    const bool afterBackslash = escaped;
    escaped = c == '\\' && !afterBackslash;
    if (afterBackslash) continue;
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return text;
}

void Check(Tick tick, char list, const std::string& selection, std::int16_t firstYear) {
  const Outcome outcome = Run(tick, list, selection, firstYear, false);
  FUZZ_CHECK(Run(tick, list, selection, firstYear, true).ticks == outcome.ticks ||
             outcome.status != kJobDone);
  if (outcome.status != kJobDone) return;
  const std::vector<std::string> items = Items(selection);
  for (const std::string& item : items) {
    if (IsAll(item)) FUZZ_CHECK(outcome.ticks == Ticks(outcome.ticks.size(), true));
  }
  // Bracket expressions name character classes in small letters, so they keep their case.
  if (selection.find('[') == std::string::npos) {
    const Outcome other = Run(tick, list, OtherCase(selection), firstYear, false);
    FUZZ_CHECK(other.status == kJobDone && other.ticks == outcome.ticks);
  }
  if (list == 'y' && items.size() > 1) {
    Ticks together(outcome.ticks.size(), false);
    for (const std::string& item : items) {
      const Outcome alone = Run(tick, list, item, firstYear, false);
      FUZZ_CHECK(alone.status == kJobDone);
      for (std::size_t k = 0; k < together.size(); ++k) together[k] = together[k] || alone.ticks[k];
    }
    FUZZ_CHECK(together == outcome.ticks);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const auto firstYear = static_cast<std::int16_t>(data[0] << 8 | data[1]);
  std::vector<std::string> selections(1);
  for (std::size_t i = 2; i < size; ++i) {
    if (data[i] == 0) {
      selections.emplace_back();
    } else {
      selections.back() += static_cast<char>(data[i]);
    }
  }
  const Tick ticks[] = {TickCountries, TickYears, TickVariables};
  const char lists[] = {'c', 'y', 'v'};
  for (std::size_t i = 0; i < selections.size() && i < 3; ++i) {
    Check(ticks[i], lists[i], selections[i], firstYear);
  }
  return 0;
}
