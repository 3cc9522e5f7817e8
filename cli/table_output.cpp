// The two jobs' tables.
#include "cli/table_output.h"

#include <cstdint>
#include <string>

#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "subset/extraction.h"

namespace {

// A subset's header line: "Line", "Country" and "Year", and 9 characters for each variable (a
// tab, and its name of at most 6 characters in double quotes).
constexpr std::size_t kLongestHeaderLine = 24 + 9 * Catalogue::kMaxVariables;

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

// The row of line as the writer makes it, written to out (the output file, or a piece's held
// output).
template <typename Out>
JobEnd WriteRow(const TableWriter& writer, std::string_view line, RowPlace place,
                ValueColumns columns, Out& out) {
  TableRow row;
  JobEnd end = writer.Row(line, place, columns, row);
  if (end.done()) out.Write(row.view());
  return end;
}

}  // namespace

JobEnd WriteSubsetTable(JobDataSet& dataSet, const TableWriter& writer, TextFile& output,
                        const PieceSettings& pieces) {
  const Catalogue& catalogue = dataSet.catalogue;
  const std::int16_t lastVariable = LastVariable(catalogue);
  if (writer.options().headerRow) {
    std::vector<std::string_view> names = {"Line", "Country", "Year"};
    for (int k = 1; k <= lastVariable; ++k) {
      if (catalogue.variables[k].selected) names.push_back(catalogue.variables[k].name.view());
    }
    std::string row;
    if (JobEnd end = writer.HeaderRow(names, {dataSet.indexPath}, row); !end.done()) return end;
    output.Write(row);
  }

  const ValueColumns ticked = ValueColumns::Ticked(catalogue, lastVariable);
  TextFile& dataFile = dataSet.dataFile;
  const auto rowOf = [&](std::string_view line, long number, auto& out) {
    return WriteRow(writer, line, {dataFile.path(), number}, ticked, out);
  };
  const auto eachLine = [&](const TakeLine& take) {
    ForEachTickedLine(dataFile, catalogue, LastCountry(catalogue), {}, take);
  };
  if (pieces.split()) {
    return RunOnPieces(
        pieces, eachLine,
        [&](std::string_view line, long number, HeldOutput& out) {
          return rowOf(line, number, out);
        },
        output);
  }
  JobEnd end;
  eachLine([&](std::string_view line, long number) {
    end = rowOf(line, number, output);
    return end.done();
  });
  return end;
}

JobEnd WriteFileAsTable(TextFile& input, const TableWriter& writer, TextFile& output,
                        const PieceSettings& pieces) {
  // A first line that is a subset's header line gives the header row; every other line a row.
  const auto rowOf = [&](std::string_view line, long number, auto& out) -> JobEnd {
    std::vector<std::string_view> names;
    if (number > 1 || !ReadSubsetHeaderLine(line, names)) {
      return WriteRow(writer, line, {input.path(), number}, {}, out);
    }
    if (!writer.options().headerRow) return {};
    std::string headerRow;
    if (JobEnd end = writer.HeaderRow(names, {input.path(), 1}, headerRow); !end.done()) {
      return end;
    }
    out.Write(headerRow);
    return {};
  };
  if (pieces.split()) {
    return RunOnPieces(
        pieces, input, kLongestHeaderLine,
        [&](std::string_view line, long number, HeldOutput& out) {
          return rowOf(line, number, out);
        },
        output);
  }
  // Long enough for a header line; the scanner looks at no more than kLineWidth characters of
  // a data line all the same.
  char line[kLongestHeaderLine];
  for (long number = 1; !input.Eof(); ++number) {
    const std::string_view text(line, input.ReadLine(line, sizeof line));
    if (JobEnd end = rowOf(text, number, output); !end.done()) return end;
  }
  return {};
}
