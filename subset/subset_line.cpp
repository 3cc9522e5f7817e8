// The header line and the subset line.
#include "subset/subset_line.h"

#include <cstring>

#include "dataset/field_scanner.h"
#include "dataset/output_line.h"
#include "text/format.h"
#include "text/held_output.h"
#include "text/text_file.h"

namespace {

// The subset line as it is made. Its capacity holds the longest subset line: the line number,
// the name with its two double quotes, the year and at most kMaxVariables values, each after
// at most kMostSpaces blanks and of at most kFieldWidth characters. The slack takes a whole
// field copied before it is cut, and the kMostSpaces blanks copied for any run of them.
class SubsetText
    : public OutputLine<(Catalogue::kMaxVariables + 3) * (kMostSpaces + kFieldWidth) + 2,
                        kLineWidth> {
 public:
  // The blanks Spaces makes of count. A copy of a fixed length is quicker than one whose
  // length is known only as it runs, so the whole run that Spaces takes its pieces from is
  // copied in one piece and the line grows by the piece's length alone.
  void AppendSpaces(std::int16_t count) {
    const std::string_view blanks = Spaces(count);
    std::memcpy(bytes_ + size_, blanks.data(), kMostSpaces);
    size_ += blanks.size() < kCapacity - size_ ? blanks.size() : kCapacity - size_;
  }
  // The next field of cursor, after as many of its own blanks as Spaces makes of their count
  // when withBlanks, copied as it is scanned.
  void AppendNextField(LineCursor& cursor, std::int16_t& count, bool withBlanks) {
    const std::int16_t keptBlanks = withBlanks ? kMostSpaces : 0;
    if (kCapacity - size_ < kMostSpaces + kFieldWidth) {
      const std::string_view field = cursor.NextField(count);
      if (withBlanks) AppendSpaces(count);
      return Append(field);
    }
    char* const start = bytes_ + size_;
    size_ = static_cast<std::size_t>(cursor.CopyNextField(start, count, keptBlanks) - bytes_);
  }
};

}  // namespace

template <typename Sink>
void WriteHeaderLine(const Catalogue& catalogue, std::int16_t lastVariable, Sink& out) {
  out.Write("\"Line\"\t\"Country\"\t\"Year\"");
  for (int k = 1; k <= lastVariable; ++k) {
    const VariableEntry& variable = catalogue.variables[k];
    if (!variable.selected) continue;
    out.Write("\t\"");
    out.Write(variable.name);
    out.Write("\"");
  }
  out.WriteLn();
}

template <typename Sink>
void WriteSubsetLine(std::string_view line, const Catalogue& catalogue, std::int16_t lastVariable,
                     Sink& out) {
  LineCursor cursor(line);
  std::int16_t count = 0;
  SubsetText text;

  text.AppendNextField(cursor, count, false);  // without the blanks before it

  const std::string_view name = cursor.NextQuotedField(count);
  text.AppendSpaces(count);
  text.Append("\"");
  text.Append(name);
  text.Append("\"");

  text.AppendNextField(cursor, count, true);  // the year

  // A value after a written column keeps its own blanks; one after dropped columns gets the
  // blanks of the first of them.
  bool lastColumnWritten = true;
  std::int16_t pendingBlanks = 0;
  for (int k = 1; k <= lastVariable; ++k) {
    if (catalogue.variables[k].selected) {
      if (!lastColumnWritten) text.AppendSpaces(pendingBlanks);
      text.AppendNextField(cursor, count, lastColumnWritten);
      lastColumnWritten = true;
    } else {
      cursor.NextField(count);
      if (lastColumnWritten) pendingBlanks = count;
      lastColumnWritten = false;
    }
  }
  out.Write(text.view());
  out.WriteLn();
}

template void WriteHeaderLine(const Catalogue&, std::int16_t, StringSink&);
template void WriteHeaderLine(const Catalogue&, std::int16_t, TextFile&);
template void WriteSubsetLine(std::string_view, const Catalogue&, std::int16_t, StringSink&);
template void WriteSubsetLine(std::string_view, const Catalogue&, std::int16_t, TextFile&);
template void WriteSubsetLine(std::string_view, const Catalogue&, std::int16_t, HeldOutput&);
