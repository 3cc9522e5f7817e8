// Entries close to a wrong item: by their beginning, else by edits.
#include "cli/suggestions.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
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

}  // namespace

std::vector<std::string_view> CloseCandidates(std::string_view item,
                                              const std::vector<Candidate>& candidates) {
  const std::string wrong = Lower(item);
  std::vector<std::string_view> begun;
  std::vector<std::pair<std::size_t, std::string_view>> edited;  // edits, text; stable order
  std::vector<std::string> seen;
  for (const Candidate& candidate : candidates) {
    const std::string text = Lower(candidate.text);
    if (text.empty() || std::find(seen.begin(), seen.end(), text) != seen.end()) continue;
    seen.push_back(text);
    if (BeginsWith(text, wrong) || (candidate.cut && BeginsWith(wrong, text))) {
      begun.push_back(candidate.text);
      continue;
    }
    // A text more than two letters longer or shorter is more than two edits away.
    const std::size_t longer = std::max(text.size(), wrong.size());
    if (longer - std::min(text.size(), wrong.size()) > kMostEdits) continue;
    const std::size_t edits = Edits(wrong, text);
    if (edits <= kMostEdits && edits < wrong.size()) edited.emplace_back(edits, candidate.text);
  }
  if (!begun.empty()) {
    begun.resize(std::min(begun.size(), kMostSuggestions));
    return begun;
  }
  std::stable_sort(edited.begin(), edited.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<std::string_view> close;
  for (const auto& [edits, text] : edited) {
    if (close.size() < kMostSuggestions) close.push_back(text);
  }
  return close;
}
