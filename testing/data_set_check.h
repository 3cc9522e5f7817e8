// MatchesItsIndex: a test check that a data set directory's data file holds exactly what its
// index promises, in the layout the readers rely on.
#ifndef ZEM56_TESTING_DATA_SET_CHECK_H_
#define ZEM56_TESTING_DATA_SET_CHECK_H_

#include <gtest/gtest.h>

#include <string>

#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "testing/file_bytes.h"

// Loads the catalogue from dir/ZEM56.IDX into catalogue, then checks dir/zem56.asc: CR LF
// line ends and nothing else of code 13, 10 or 26; no line longer than 255 characters;
// countryCount x linesPerCountry lines, country by country and year by year in the index's
// order, each with its line number, the country's name (without its padding blanks) in
// double quotes, the year, and exactly variableCount values.
inline ::testing::AssertionResult MatchesItsIndex(const std::string& dir, Catalogue& catalogue) {
  TextFile index;
  index.Assign(dir + "/ZEM56.IDX");
  if (index.TryOpenRead() != 0) return ::testing::AssertionFailure() << "no index in " << dir;
  LoadCatalogue(index, catalogue);

  const std::string data = GetFile(dir + "/zem56.asc");
  if (data.empty()) return ::testing::AssertionFailure() << "no data file in " << dir;

  long lineNumber = 0;
  std::size_t at = 0;
  for (int j = 1; j <= catalogue.countryCount; ++j) {
    std::string name(catalogue.countries[j].name.view());
    name.erase(name.find_last_not_of(' ') + 1);
    for (int i = 1; i <= catalogue.linesPerCountry; ++i) {
      ++lineNumber;
      const std::size_t end = data.find("\r\n", at);
      if (end == std::string::npos) {
        return ::testing::AssertionFailure() << "the data file ends before line " << lineNumber;
      }
      const std::string text = data.substr(at, end - at);
      at = end + 2;
      auto failure = [&] {
        return ::testing::AssertionFailure() << "line " << lineNumber << " [" << text << "]: ";
      };
      if (text.find_first_of("\r\n\x1a") != std::string::npos) return failure() << "stray byte";
      if (text.size() > kLineWidth) return failure() << "longer than " << kLineWidth;

      DataLine line(text);
      std::int16_t count = 0;
      if (NextField(line, count) != std::to_string(lineNumber)) return failure() << "number";
      if (NextQuotedField(line, count) != name) return failure() << "name, want " << name;
      if (NextField(line, count) != std::to_string(catalogue.YearOf(i))) {
        return failure() << "year, want " << catalogue.YearOf(i);
      }
      for (int v = 1; v <= catalogue.variableCount; ++v) {
        if (NextField(line, count).empty() || count < 1 || (!line.empty() && line[0] == '"')) {
          return failure() << "value " << v;
        }
      }
      if (!NextField(line, count).empty()) return failure() << "more values than variables";
    }
  }
  if (at != data.size()) {
    return ::testing::AssertionFailure() << "more than " << lineNumber << " lines";
  }
  return ::testing::AssertionSuccess();
}

#endif  // ZEM56_TESTING_DATA_SET_CHECK_H_
