// The header line and the subset line.
#include "subset/subset_line.h"

#include <algorithm>

#include "console/format.h"
#include "console/text_file.h"
#include "dataset/field_scanner.h"

namespace {

// A run of blanks as Spaces makes it.
template <typename Sink>
void WriteSpaces(std::int16_t count, Sink& out) {
  out.WriteBlanks(std::min(count, kMostSpaces));
}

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

  out.Write(cursor.NextField(count));  // without the blanks before it

  const std::string_view name = cursor.NextQuotedField(count);
  WriteSpaces(count, out);
  out.Write("\"");
  out.Write(name);
  out.Write("\"");

  const std::string_view year = cursor.NextField(count);
  WriteSpaces(count, out);
  out.Write(year);

  // A value after a written column keeps its own blanks; one after dropped columns gets the
  // blanks of the first of them.
  bool lastColumnWritten = true;
  std::int16_t pendingBlanks = 0;
  for (int k = 1; k <= lastVariable; ++k) {
    const std::string_view field = cursor.NextField(count);
    if (lastColumnWritten) pendingBlanks = count;
    if (catalogue.variables[k].selected) {
      WriteSpaces(pendingBlanks, out);
      out.Write(field);
      lastColumnWritten = true;
    } else {
      lastColumnWritten = false;
    }
  }
  out.WriteLn();
}

template void WriteHeaderLine(const Catalogue&, std::int16_t, StringSink&);
template void WriteHeaderLine(const Catalogue&, std::int16_t, TextFile&);
template void WriteSubsetLine(std::string_view, const Catalogue&, std::int16_t, StringSink&);
template void WriteSubsetLine(std::string_view, const Catalogue&, std::int16_t, TextFile&);
