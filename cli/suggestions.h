// Suggestions: the entries that an item of a selection naming none of them may have meant,
// offered on its error line as a hint and never ticked.
#ifndef ZEM56_CLI_SUGGESTIONS_H_
#define ZEM56_CLI_SUGGESTIONS_H_

#include <string_view>
#include <vector>

// A code or a name that an item may have meant, without its padding.
struct Candidate {
  std::string_view text;
  bool cut;  // a name that fills its field, so the index may have cut a longer one short
};

// Up to three candidates close to item, letter case aside, each text once: those whose text
// item begins, and the cut ones whose text begins item, in their order; failing those, those
// within two edits of item (a letter put in, left out or changed, or two neighbours swapped),
// the closest first. An item is not close to a text that takes as many edits as it has
// letters, so a letter or two are not close to every short code.
std::vector<std::string_view> CloseCandidates(std::string_view item,
                                              const std::vector<Candidate>& candidates);

#endif  // ZEM56_CLI_SUGGESTIONS_H_
