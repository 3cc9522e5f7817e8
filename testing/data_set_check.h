// MatchesItsIndex: a test check that a data set directory's data file holds exactly what its
// index promises, in the layout the readers rely on. Both files are read by the models of the
// rules, not by the program's readers.
#ifndef ZEM56_TESTING_DATA_SET_CHECK_H_
#define ZEM56_TESTING_DATA_SET_CHECK_H_

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "testing/file_bytes.h"
#include "testing/reference_fields.h"
#include "testing/reference_text.h"

// Reads dir/ZEM56.IDX (the country, variable and year counts, the first year, then 17
// characters of code and name for each country) and checks dir/zem56.asc against it: CR LF
// line ends and nothing else of code 13, 10 or 26; no line longer than 255 characters;
// countries x years lines, country by country and year by year in the index's order, each
// with its line number, the country's name (without its padding blanks) in double quotes,
// the year, and exactly one value for each variable.
inline ::testing::AssertionResult MatchesItsIndex(const std::string& dir) {
  const std::string indexBytes = GetFile(dir + "/ZEM56.IDX");
  if (indexBytes.empty()) return ::testing::AssertionFailure() << "no index in " << dir;
  ReferenceTextFile index(indexBytes);
  int counts[4] = {};  // countries, variables, years, the first year
  for (int& count : counts) {
    const std::optional<std::int16_t> value = index.ReadInt();
    if (!value) return ::testing::AssertionFailure() << "a count of the index is no number";
    count = *value;
  }
  const int countries = counts[0], variables = counts[1], years = counts[2];
  const int firstYear = counts[3];
  std::vector<std::string> names;
  for (int j = 1; j <= countries; ++j) {
    index.ReadText(3);
    std::string name = index.ReadText(14);
    name.erase(name.find_last_not_of(' ') + 1);
    names.push_back(name);
  }

  const std::string data = GetFile(dir + "/zem56.asc");
  if (data.empty()) return ::testing::AssertionFailure() << "no data file in " << dir;

  long lineNumber = 0;
  std::size_t at = 0;
  for (const std::string& name : names) {
    for (int i = 1; i <= years; ++i) {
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
      if (text.size() > kReferenceLineWidth) return failure() << "longer than 255";

      ReferenceLine line(text);
      int count = 0;
      if (line.NextField(count) != std::to_string(lineNumber)) return failure() << "number";
      if (line.NextQuotedField(count) != name) return failure() << "name, want " << name;
      const int year = firstYear + i - 1;
      if (line.NextField(count) != std::to_string(year)) return failure() << "year, want " << year;
      for (int v = 1; v <= variables; ++v) {
        if (line.NextField(count).empty() || count < 1 ||
            (!line.rest().empty() && line.rest()[0] == '"')) {
          return failure() << "value " << v;
        }
      }
      if (!line.NextField(count).empty()) return failure() << "more values than variables";
    }
  }
  if (at != data.size()) {
    return ::testing::AssertionFailure() << "more than " << lineNumber << " lines";
  }
  return ::testing::AssertionSuccess();
}

#endif  // ZEM56_TESTING_DATA_SET_CHECK_H_
