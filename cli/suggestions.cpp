// Entries close to a wrong item: by their beginning, else by edits.
#include "cli/suggestions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

#include "dataset/letter_case.h"

namespace {

constexpr std::size_t kMostSuggestions = 3;
constexpr std::size_t kMostEdits = 2;

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) c = LowerAscii(c);
  return lower;
}

bool BeginsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

// The edits that turn a into b: letters put in, left out or changed, and two neighbouring
// letters swapped, each one edit.
std::size_t Edits(const std::string& a, const std::string& b) {
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t change = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + change});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

// How close a candidate is to the item: 0 when one begins the other as the rules allow, else
// 1 + its edits; beyond kMostEdits + 1 it is not close at all.
constexpr std::size_t kFar = kMostEdits + 2;

std::size_t Distance(const std::string& wrong, const Candidate& candidate) {
  const std::string text = Lower(candidate.text);
  if (text.empty()) return kFar;
  if (BeginsWith(text, wrong) || (candidate.cut && BeginsWith(wrong, text))) return 0;
  // A text more than two letters longer or shorter is more than two edits away.
  const std::size_t longer = std::max(text.size(), wrong.size());
  if (longer - std::min(text.size(), wrong.size()) > kMostEdits) return kFar;
  const std::size_t edits = Edits(wrong, text);
  return edits <= kMostEdits && edits < wrong.size() ? 1 + edits : kFar;
}

struct Close {
  std::size_t distance;
  std::string_view text;
};

}  // namespace

std::vector<std::string_view> CloseCandidates(std::string_view item,
                                              const std::vector<Candidate>& candidates) {
  const std::string wrong = Lower(item);
  // The closest candidate of each entry, the entries in their order.
  std::vector<Close> entries;
  int entry = 0;
  for (const Candidate& candidate : candidates) {
    const std::size_t distance = Distance(wrong, candidate);
    if (entries.empty() || candidate.entry != entry) {
      entries.push_back({kFar, {}});
      entry = candidate.entry;
    }
    if (distance < entries.back().distance) entries.back() = {distance, candidate.text};
  }
  const auto begun = [](const Close& c) { return c.distance == 0; };
  const bool anyBegun = std::any_of(entries.begin(), entries.end(), begun);
  std::stable_sort(entries.begin(), entries.end(),
                   [](const Close& a, const Close& b) { return a.distance < b.distance; });
  std::vector<std::string_view> close;
  for (const Close& c : entries) {
    const bool wanted = anyBegun ? begun(c) : c.distance < kFar;
    const bool shown = std::any_of(close.begin(), close.end(), [&](std::string_view text) {
      return EqualIgnoringCase(text, c.text);
    });
    if (wanted && !shown && close.size() < kMostSuggestions) close.push_back(c.text);
  }
  return close;
}

std::string DidYouMean(const std::vector<std::string>& texts) {
  std::string question = "did you mean ";
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i > 0) question += i + 1 == texts.size() ? " or " : ", ";
    question += "\"" + texts[i] + "\"";
  }
  return question + "?";
}

std::string CloseNames(std::string_view word, const std::vector<std::string_view>& names,
                       std::string_view prefix) {
  if (word.empty()) return "";
  std::vector<Candidate> candidates;
  for (std::size_t k = 0; k < names.size(); ++k) {
    candidates.push_back({static_cast<int>(k), names[k], false});
  }
  std::vector<std::string> close;
  for (const std::string_view name : CloseCandidates(word, candidates)) {
    close.push_back(std::string(prefix) + std::string(name));
  }
  return close.empty() ? "" : "; " + DidYouMean(close);
}
