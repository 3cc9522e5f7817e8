// Suggestions: the entries that an item of a selection naming none of them may have meant,
// offered on its error line as a hint and never ticked.
#ifndef ZEM56_CLI_SUGGESTIONS_H_
#define ZEM56_CLI_SUGGESTIONS_H_

#include <string>
#include <string_view>
#include <vector>

// A code or a name, without its padding, that an item may have meant.
struct Candidate {
  int entry;  // the entry it belongs to; an entry may have several candidates
  std::string_view text;
  bool cut;  // a name that fills its field, so the index may have cut a longer one short
};

// Up to three entries close to item, each shown by its closest candidate (the first of those
// as close), letter case aside: those with a candidate that item begins, or a cut one that
// begins item, in their order; failing those, those with a candidate within two edits of item
// (a letter put in, left out or changed, or two neighbours swapped), the closest first. An
// item is not close to a text that takes as many edits as it has letters, so a letter or two
// are not close to every short code.
std::vector<std::string_view> CloseCandidates(std::string_view item,
                                              const std::vector<Candidate>& candidates);

// "did you mean "a", "b" or "c"?": the texts (at least one), each in double quotes.
std::string DidYouMean(const std::vector<std::string>& texts);

// For a word on the command line that names no job or option: "; did you mean ...?" with the
// names close to word (CloseCandidates), each after prefix ("--" for a long option), or
// nothing when none is close.
std::string CloseNames(std::string_view word, const std::vector<std::string_view>& names,
                       std::string_view prefix);

#endif  // ZEM56_CLI_SUGGESTIONS_H_
