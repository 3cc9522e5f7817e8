// The two jobs' tables.
#include "cli/table_output.h"

#include <cstdint>
#include <string>
#include <vector>

#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "subset/extraction.h"

namespace {

// A subset's header line: "Line", "Country" and "Year", and 9 characters for each variable (a
// tab, and its name of at most 6 characters in double quotes).
constexpr std::size_t kLongestHeaderLine = 24 + 9 * Catalogue::kMaxVariables;

// The column names of a table of the data set's lines: "Line", "Country", "Year" and the
// variables, the ticked ones only when tickedOnly, as the index holds them.
std::vector<std::string_view> ColumnNames(const Catalogue& catalogue, std::int16_t lastVariable,
                                          bool tickedOnly) {
  std::vector<std::string_view> names = {"Line", "Country", "Year"};
  for (int k = 1; k <= lastVariable; ++k) {
    if (!tickedOnly || catalogue.variables[k].selected) {
      names.push_back(catalogue.variables[k].name.view());
    }
  }
  return names;
}

}  // namespace

bool ReadSubsetHeaderLine(std::string_view line, std::vector<std::string_view>& names) {
  constexpr std::string_view kFirst = "\"Line\"";
  constexpr std::string_view kBetween = "\"\t\"";
  if (line.substr(0, kFirst.size()) != kFirst || line.back() != '"') return false;
  // Between the first double quote and the last, the names stand apart by a closing double
  // quote, a tab and an opening one; a name may hold a double quote of its own.
  const std::string_view inside = line.substr(1, line.size() - 2);
  names.clear();
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = inside.find(kBetween, start);
    names.push_back(inside.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + kBetween.size();
  }
  return names.front() == "Line";
}

namespace {

// The row of line as the writer makes it, as a line of out (the output file, or a piece's held
// output).
template <typename Out>
JobEnd WriteRow(const TableWriter& writer, std::string_view line, RowPlace place,
                ValueColumns columns, Out& out) {
  TableRow row;
  JobEnd end = writer.Row(line, place, columns, row);
  if (end.done()) out.WriteEndedLine(row.view());
  return end;
}

}  // namespace

std::optional<JobEnd> RunOnTickedLines(const PieceSettings& pieces, TextFile& dataFile,
                                       const Catalogue& catalogue, const PieceRule& rule,
                                       TextFile& output) {
  const long lastLine = LastLineRead(catalogue, LastCountry(catalogue));
  if (!pieces.split() || lastLine == 0) return std::nullopt;
  return RunOnPieces(
      pieces, dataFile, {kLineWidth, 1, lastLine},
      [&](std::string_view line, long number, HeldOutput& out) {
        return IsTickedLine(catalogue, number) ? rule(line, number, out) : JobEnd{};
      },
      output);
}

JobEnd WriteSubsetTable(JobDataSet& dataSet, const TableWriter& writer, TextFile& output,
                        const PieceSettings& pieces) {
  const Catalogue& catalogue = dataSet.catalogue;
  const std::int16_t lastVariable = LastVariable(catalogue);
  if (writer.options().headerRow) {
    const std::vector<std::string_view> names = ColumnNames(catalogue, lastVariable, true);
    std::string row;
    if (JobEnd end = writer.HeaderRow(names, {dataSet.indexPath}, row); !end.done()) return end;
    output.WriteEndedLine(row);
  }

  const ValueColumns ticked = ValueColumns::Ticked(catalogue, lastVariable);
  TextFile& dataFile = dataSet.dataFile;
  const auto rowOf = [&](std::string_view line, long number, auto& out) {
    return WriteRow(writer, line, {dataFile.path(), number}, ticked, out);
  };
  if (std::optional<JobEnd> end = RunOnTickedLines(
          pieces, dataFile, catalogue,
          [&](std::string_view line, long number, HeldOutput& out) {
            return rowOf(line, number, out);
          },
          output)) {
    return *end;
  }
  JobEnd end;
  ForEachTickedLine(dataFile, catalogue, LastCountry(catalogue), {},
                    [&](std::string_view line, long number) {
                      end = rowOf(line, number, output);
                      return end.done();
                    });
  return end;
}

JobEnd WriteFileAsTable(TextFile& input, const TableWriter& writer, const JobDataSet* columns,
                        TextFile& output, const PieceSettings& pieces, long& lines) {
  // Long enough for a header line; the scanner looks at no more than kLineWidth characters of
  // a data line all the same.
  char line[kLongestHeaderLine];
  // The variables the index names, when its names head the table.
  int variables = -1;
  const auto makeRow = [&](std::string_view text, long lineNumber, TableRow& row) -> JobEnd {
    if (JobEnd end = writer.Row(text, {input.path(), lineNumber}, {}, row); !end.done()) {
      return end;
    }
    if (variables >= 0 && row.values != variables) {
      return BadInput(input.path() + " line " + std::to_string(lineNumber) + " has " +
                      std::to_string(row.values) + (row.values == 1 ? " value" : " values") +
                      ", and " + columns->indexPath + " names " + std::to_string(variables) +
                      " variables for the header row; --no-header leaves it out");
    }
    return {};
  };
  const auto rowOf = [&](std::string_view text, long lineNumber, auto& out) {
    TableRow row;
    JobEnd end = makeRow(text, lineNumber, row);
    if (end.done()) out.WriteEndedLine(row.view());
    return end;
  };

  lines = 0;
  // The first line decides the header row, so it is taken here, before any other.
  if (input.Eof()) return {};
  const std::string_view first(line, input.ReadLine(line, sizeof line));
  std::string headerRow;
  std::vector<std::string_view> names;
  if (ReadSubsetHeaderLine(first, names)) {
    if (writer.options().headerRow) {
      if (JobEnd end = writer.HeaderRow(names, {input.path(), 1}, headerRow); !end.done()) {
        return end;
      }
      output.WriteEndedLine(headerRow);
    }
  } else {
    const bool namedByIndex = columns != nullptr && writer.options().headerRow;
    if (namedByIndex) {
      const Catalogue& catalogue = columns->catalogue;
      variables = catalogue.variableCount;
      names = ColumnNames(catalogue, catalogue.variableCount, false);
      if (JobEnd end = writer.HeaderRow(names, {columns->indexPath}, headerRow); !end.done()) {
        return end;
      }
    }
    TableRow row;
    if (JobEnd end = makeRow(first, 1, row); !end.done()) return end;
    // The header row goes out once the first line is known to fit it.
    if (namedByIndex) output.WriteEndedLine(headerRow);
    output.WriteEndedLine(row.view());
  }

  JobEnd end;
  long rest = 0;  // the lines after the first that a row was made of, or refused
  if (pieces.split()) {
    end = RunOnPieces(
        pieces, input, {kLongestHeaderLine, 2},
        [&](std::string_view text, long number, HeldOutput& out) {
          return rowOf(text, number, out);
        },
        output, &rest);
  } else {
    for (long lineNumber = 2; !input.Eof() && end.done(); ++lineNumber, ++rest) {
      const std::string_view text(line, input.ReadLine(line, sizeof line));
      end = rowOf(text, lineNumber, output);
    }
  }
  lines = 1 + rest;
  return end;
}
