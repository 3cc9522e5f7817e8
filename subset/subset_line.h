// The two kinds of line a subset file holds: the header line of column names and the subset
// line made from one data line.
//
// Both are pure: they read the catalogue and a line, and write to a sink, which is a TextFile
// in the program and a StringSink in tests. A sink takes Write(text), WriteBlanks(count) and
// WriteLn().
#ifndef ZEM56_SUBSET_SUBSET_LINE_H_
#define ZEM56_SUBSET_SUBSET_LINE_H_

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

// "Line", "Country" and "Year" in double quotes, then the name of every ticked variable from 1
// to lastVariable in double quotes, all separated by tabs, and the line end.
template <typename Sink>
void WriteHeaderLine(const Catalogue& catalogue, std::int16_t lastVariable, Sink& out);

// The data line cut down to the ticked variables: the line number without its leading
// blanks; the name in double quotes after as many blanks as characters stood before its
// opening quote; the year after its own blanks; then, for each ticked variable from 1 to
// lastVariable, its value after the blanks of the first column since
// the last written one. Runs of blanks hold at most kMostSpaces; fields at most kFieldWidth
// characters. Only the first kLineWidth characters of line are looked at, and nothing after
// the value of lastVariable.
template <typename Sink>
void WriteSubsetLine(std::string_view line, const Catalogue& catalogue, std::int16_t lastVariable,
                     Sink& out);

#endif  // ZEM56_SUBSET_SUBSET_LINE_H_
