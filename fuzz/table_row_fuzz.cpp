// The table row of one line, in csv or tsv, with any missing text and any ticks. Read back by
// a reader written here from RFC 4180 (for tsv, a split at the tabs), the row holds the
// fields the model of the field rule takes off the line, the name without its end blanks, a lone
// "." after the name as the missing text, code page bytes as UTF-8; a csv field is quoted exactly
// when it holds a comma, a double quote, CR or LF; a line is refused exactly when it lacks a
// line number, a name or a year, or holds a tsv field with a tab or a line end. A subset's row
// (the ticked columns) is the row of the subset line the subset job writes.
//
// Input: a byte whose bit 0 chooses tsv and bits 1 to 4 tick variables 1 to 4, a length byte
// and up to 7 bytes of missing text, then the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/table_writer.h"
#include "fuzz/fuzz_check.h"
#include "testing/reference_fields.h"
#include "testing/reference_lines.h"
#include "text/cp437.h"

namespace {

struct ReadField {
  std::string text;
  bool quoted = false;
};

// A csv row without its line end, after RFC 4180; false when it is not well formed.
bool ReadCsv(std::string_view row, std::vector<ReadField>& fields) {
  std::size_t at = 0;
  for (;;) {
    ReadField field;
    if (at < row.size() && row[at] == '"') {
      field.quoted = true;
      for (++at;; ++at) {
        if (at == row.size()) return false;  // no closing double quote
        if (row[at] == '"') {
          if (at + 1 < row.size() && row[at + 1] == '"') {
            field.text += '"';
            ++at;
            continue;
          }
          ++at;
          break;
        }
        field.text += row[at];
      }
    } else {
      while (at < row.size() && row[at] != ',') {
        const char c = row[at++];
        if (c == '"' || c == '\r' || c == '\n') return false;
        field.text += c;
      }
    }
    fields.push_back(field);
    if (at == row.size()) return true;
    if (row[at] != ',') return false;
    ++at;
  }
}

std::vector<ReadField> ReadTsv(std::string_view row) {
  std::vector<ReadField> fields(1);
  for (const char c : row) {
    if (c == '\t') {
      fields.emplace_back();
    } else {
      fields.back().text += c;
    }
  }
  return fields;
}

std::string Utf8(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte > 127 ? std::string(cp437::Utf8Glyph(byte)) : std::string(1, c);
  }
  return out;
}

std::string_view WithoutEndBlanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// The fields of the line by the model of the field rule; false when the line has no line
// number, no name in double quotes or no year.
bool ExpectedFields(std::string_view text, const std::string& missing,
                    std::vector<std::string>& fields) {
  ReferenceLine line(text);
  int count = 0;
  const std::string number = line.NextField(count);
  const std::size_t before = line.rest().size();
  const std::string name = line.NextQuotedField(count);
  const bool named = line.rest().size() != before;  // a line without a double quote stays
  std::string field = line.NextField(count);
  if (number.empty() || !named || field.empty()) return false;
  fields = {Utf8(number), Utf8(WithoutEndBlanks(name))};
  for (; !field.empty(); field = line.NextField(count)) {
    fields.push_back(field == "." ? missing : Utf8(field));
  }
  return true;
}

bool HoldsAny(const std::string& text, std::string_view characters) {
  return text.find_first_of(characters) != std::string::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < 2) return 0;
  const auto choices = static_cast<unsigned char>(input[0]);
  const std::size_t length =
      std::min<std::size_t>(static_cast<unsigned char>(input[1]) % 8, input.size() - 2);
  TableOptions options;
  options.format = (choices & 1) != 0 ? TableFormat::kTsv : TableFormat::kCsv;
  options.missing = std::string(input.substr(2, length));
  input.remove_prefix(2 + length);
  const std::string_view line = input.substr(0, kLineWidth);
  const bool csv = options.format == TableFormat::kCsv;
  const TableWriter writer(options);

  TableRow row;
  const JobEnd end = writer.Row(input, {"in.asc", 1}, {}, row);
  std::vector<std::string> expected;
  const bool whole = ExpectedFields(line, options.missing, expected);
  bool refusedInTsv = false;
  for (const std::string& field : expected) refusedInTsv |= !csv && HoldsAny(field, "\t\r\n");
  FUZZ_CHECK(end.done() == (whole && !refusedInTsv));
  if (end.done()) {
    std::string_view text = row.view();
    FUZZ_CHECK(!text.empty() && text.back() == '\n');
    text.remove_suffix(1);
    std::vector<ReadField> fields;
    if (csv) {
      FUZZ_CHECK(ReadCsv(text, fields));
    } else {
      fields = ReadTsv(text);
    }
    FUZZ_CHECK(fields.size() == expected.size());
    for (std::size_t k = 0; k < fields.size(); ++k) {
      FUZZ_CHECK(fields[k].text == expected[k]);
      FUZZ_CHECK(fields[k].quoted == (csv && HoldsAny(expected[k], ",\"\r\n")));
    }
  }

  // A subset's row is the row of its subset line; a data line without a double quote, which
  // the subset line gives an empty name, has no name and is refused.
  Catalogue catalogue;
  catalogue.variableCount = 4;
  std::int16_t lastVariable = 0;
  for (int k = 1; k <= 4; ++k) {
    catalogue.variables[k].selected = (choices >> k & 1) != 0;
    if (catalogue.variables[k].selected) lastVariable = static_cast<std::int16_t>(k);
  }
  TableRow ticked;
  const JobEnd tickedEnd =
      writer.Row(input, {"in.asc", 1}, ValueColumns::Ticked(catalogue, lastVariable), ticked);
  if (line.find('"') == std::string_view::npos) {
    FUZZ_CHECK(!tickedEnd.done());
    return 0;
  }
  std::string subsetLine = ReferenceSubsetLine(
      line, [&catalogue](int k) { return catalogue.variables[k].selected; }, lastVariable);
  subsetLine.resize(subsetLine.size() - 2);  // its CR LF
  TableRow ofSubsetLine;
  const JobEnd subsetEnd = writer.Row(subsetLine, {"in.asc", 1}, {}, ofSubsetLine);
  FUZZ_CHECK(tickedEnd.status == subsetEnd.status);
  FUZZ_CHECK(tickedEnd.message == subsetEnd.message);
  if (tickedEnd.done()) FUZZ_CHECK(ticked.view() == ofSubsetLine.view());
  return 0;
}
