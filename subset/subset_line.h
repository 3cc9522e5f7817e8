// The two kinds of line a subset file holds: the header line of column names and the subset
// line made from one data line.
//
// Both are pure: they read the catalogue and a line, and write to a sink, which is a TextFile
// in the program and a StringSink in tests. A sink takes Write(text), WriteBlanks(count) and
// WriteLn().
#ifndef ZEM56_SUBSET_SUBSET_LINE_H_
#define ZEM56_SUBSET_SUBSET_LINE_H_

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/catalogue.h"

// A sink that collects what is written, line ends as CR LF.
struct StringSink {
  std::string text;
  void Write(std::string_view bytes) { text.append(bytes); }
  void WriteBlanks(long count) {
    if (count > 0) text.append(static_cast<std::size_t>(count), ' ');
  }
  void WriteLn() { text.append("\r\n"); }
};

// Which value columns a subset line writes: the ticked variables from 1 to lastVariable, and
// where each stretch of ticked variables that follow each other ends. Worked out once for a
// run instead of once for every line.
class SubsetColumns {
 public:
  SubsetColumns(const Catalogue& catalogue, std::int16_t lastVariable);

  int lastVariable() const { return lastVariable_; }
  bool ticked(int k) const { return ticked_[static_cast<std::size_t>(k)]; }
  // For a ticked k: the highest m such that k to m are all ticked.
  int stretchEnd(int k) const { return stretchEnd_[static_cast<std::size_t>(k)]; }

 private:
  int lastVariable_;
  std::array<bool, Catalogue::kMaxVariables + 2> ticked_{};
  std::array<int, Catalogue::kMaxVariables + 2> stretchEnd_{};
};

// "Line", "Country" and "Year" in double quotes, then the name of every ticked variable from 1
// to lastVariable in double quotes, all separated by tabs, and the line end.
template <typename Sink>
void WriteHeaderLine(const Catalogue& catalogue, std::int16_t lastVariable, Sink& out);

// The data line cut down to the ticked variables: the line number without its leading
// blanks; the name in double quotes after as many blanks as characters stood before its
// opening quote; the year after its own blanks; then, for each ticked variable from 1 to
// lastVariable, its value after the blanks of the first column since the last written one.
// Runs of blanks hold at most 80; fields at most 30 characters. Only the first 255
// characters of line are looked at, and nothing after the value of lastVariable.
template <typename Sink>
void WriteSubsetLine(std::string_view line, const SubsetColumns& columns, Sink& out);

// The same, working out the columns for this one line.
template <typename Sink>
void WriteSubsetLine(std::string_view line, const Catalogue& catalogue, std::int16_t lastVariable,
                     Sink& out) {
  WriteSubsetLine(line, SubsetColumns(catalogue, lastVariable), out);
}

#endif  // ZEM56_SUBSET_SUBSET_LINE_H_
