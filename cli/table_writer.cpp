// Table rows in csv or tsv.
#include "cli/table_writer.h"

#include <cstdint>

#include "cli/selection.h"
#include "console/cp437.h"
#include "dataset/field_scanner.h"

namespace {

bool NeedsQuotesInCsv(char c) { return c == ',' || c == '"' || c == '\r' || c == '\n'; }
bool RefusedInTsv(char c) { return c == '\t' || c == '\r' || c == '\n'; }

std::string Where(RowPlace place) {
  std::string where(place.file);
  if (place.line > 0) where += " line " + std::to_string(place.line);
  return where;
}

JobEnd Refused(RowPlace place, char character) {
  return BadInput(Where(place) + ": a field holds " +
                  (character == '\t' ? "a tab" : "a line end") +
                  ", which tsv cannot hold; --format csv can");
}

}  // namespace

char TableWriter::AppendField(std::string_view field, bool fromDataSet, std::string& row) const {
  const bool csv = options_.format == TableFormat::kCsv;
  bool quoted = false;
  bool translated = false;
  for (const char c : field) {
    if (!csv && RefusedInTsv(c)) return c;
    if (csv && NeedsQuotesInCsv(c)) quoted = true;
    if (fromDataSet && static_cast<unsigned char>(c) > 127) translated = true;
  }
  if (!quoted && !translated) {
    row.append(field);
    return 0;
  }
  if (quoted) row += '"';
  for (const char c : field) {
    const auto byte = static_cast<unsigned char>(c);
    if (fromDataSet && byte > 127) {
      row.append(cp437::Utf8Glyph(byte));
      continue;
    }
    if (quoted && c == '"') row += '"';
    row += c;
  }
  if (quoted) row += '"';
  return 0;
}

void TableWriter::EndRow(std::string& row) const { row.append(options_.crlf ? "\r\n" : "\n"); }

JobEnd TableWriter::HeaderRow(const std::vector<std::string_view>& names, RowPlace place,
                              std::string& row) const {
  const char separator = options_.format == TableFormat::kCsv ? ',' : '\t';
  row.clear();
  for (std::size_t k = 0; k < names.size(); ++k) {
    if (k > 0) row += separator;
    if (const char refused = AppendField(TrimBlanks(names[k]), true, row)) {
      return Refused(place, refused);
    }
  }
  EndRow(row);
  return {};
}

JobEnd TableWriter::Row(std::string_view line, RowPlace place, std::string& row) const {
  const char separator = options_.format == TableFormat::kCsv ? ',' : '\t';
  LineCursor cursor(line);
  std::int16_t count = 0;  // the blanks between the fields do not reach the table
  const std::string_view number = cursor.NextField(count);
  const std::size_t beforeName = cursor.rest().size();
  const std::string_view name = TrimBlanks(cursor.NextQuotedField(count));
  // A line without a double quote keeps its length: it has no name at all.
  const bool named = cursor.rest().size() != beforeName;
  std::string_view field = cursor.NextField(count);  // the year
  if (number.empty() || !named || field.empty()) {
    return BadInput(Where(place) +
                    " has fewer than three fields; a table row needs a line number, a country "
                    "name in double quotes and a year");
  }

  row.clear();
  char refused = AppendField(number, true, row);
  if (refused == 0) {
    row += separator;
    refused = AppendField(name, true, row);
  }
  // The year and the values, all alike, up to the first empty field.
  while (refused == 0 && !field.empty()) {
    row += separator;
    refused = field == "." ? AppendField(options_.missing, false, row)
                           : AppendField(field, true, row);
    field = cursor.NextField(count);
  }
  if (refused != 0) return Refused(place, refused);
  EndRow(row);
  return {};
}
