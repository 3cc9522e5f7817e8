// Table rows in csv or tsv.
#include "cli/table_writer.h"

#include <algorithm>

#include "dataset/padding.h"
#include "text/cp437.h"

namespace {

// A character that is itself in both formats and in UTF-8, as every character of a number is:
// printable ASCII after the comma (so also after the double quote). Any other character, a
// blank too, takes the careful way.
bool Plain(char c) { return c > ',' && c <= '~'; }
// Appends a field of plain characters only, such as every number, as it is in both formats;
// gives back whether it did.
bool AppendIfPlain(std::string_view field, TableRow& row) { return row.AppendIfAll(field, Plain); }
bool AppendIfPlain(std::string_view field, std::string& row) {
  if (!std::all_of(field.begin(), field.end(), Plain)) return false;
  row.append(field);
  return true;
}

bool NeedsQuotesInCsv(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }
bool RefusedInTsv(char c) { return c == '\t' || c == '\r' || c == '\n'; }

std::string Where(RowPlace place) {
  std::string where(place.file);
  if (place.line > 0) where += " line " + std::to_string(place.line);
  return where;
}

JobEnd Refused(RowPlace place, char character) {
  return BadInput(Where(place) + ": a field holds " + (character == '\t' ? "a tab" : "a line end") +
                  ", which tsv cannot hold; --format csv can");
}

}  // namespace

template <typename Out>
char TableWriter::AppendField(std::string_view field, bool fromDataSet, Out& row) const {
  if (AppendIfPlain(field, row)) return 0;
  const bool csv = options_.format == TableFormat::kCsv;
  bool quoted = false;
  for (const char c : field) {
    if (!csv && RefusedInTsv(c)) return c;
    if (csv && NeedsQuotesInCsv(c)) quoted = true;
  }
  if (quoted) row.push_back('"');
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (fromDataSet && byte > 127) {
      row.append(cp437::Utf8Glyph(byte));
      continue;
    }
    if (quoted && c == '"') row.push_back('"');
    row.push_back(c);
  }
  if (quoted) row.push_back('"');
  return 0;
}

JobEnd TableWriter::HeaderRow(const std::vector<std::string_view>& names, RowPlace place,
                              std::string& row) const {
  row.clear();
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) row.push_back(separator());
    if (const char refused = AppendField(TrimBlanks(names[k]), true, row)) {
      return Refused(place, refused);
    }
  }
  EndRow(row);
  return {};
}

JobEnd TableWriter::Row(std::string_view line, RowPlace place, ValueColumns columns,
                        TableRow& row) const {
  LineCursor cursor(line);
  std::int16_t count = 0;  // the blanks between the fields do not reach the table
  const std::string_view number = cursor.NextField(count);
  const std::size_t beforeName = cursor.rest().size();
  const std::string_view name = TrimBlanks(cursor.NextQuotedField(count));
  // A line without a double quote keeps its length: it has no name at all.
  const bool named = cursor.rest().size() != beforeName;
  const std::string_view year = cursor.NextField(count);
  if (number.empty() || !named || year.empty()) {
    return BadInput(Where(place) +
                    " has fewer than three fields; a table row needs a line number, a country "
                    "name in double quotes and a year");
  }

  row.clear();
  char refused = AppendField(number, true, row);
  if (refused == 0) {
    row.push_back(separator());
    refused = AppendField(name, true, row);
  }
  if (refused == 0) {
    row.push_back(separator());
    refused = AppendValue(year, row);
  }
  // The values up to the first empty field, which ends the line: after it the scanner finds
  // nothing more.
  row.values = 0;
  for (int k = 1; refused == 0 && (columns.ticks == nullptr || k <= columns.lastVariable); ++k) {
    const std::string_view field = cursor.NextField(count);
    if (field.empty()) break;
    row.values = k;
    if (columns.ticks != nullptr && !columns.ticks->variables[k].selected) continue;
    row.push_back(separator());
    refused = AppendValue(field, row);
  }
  if (refused != 0) return Refused(place, refused);
  EndRow(row);
  return {};
}
