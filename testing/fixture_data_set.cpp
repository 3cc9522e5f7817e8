// The fixture data set's files.
#include "testing/fixture_data_set.h"

#include <cstddef>

#include "testing/file_bytes.h"

namespace {

// Builds the text of an index file and a data file from four shape numbers by fixed arithmetic, so
// equal shapes give equal bytes. The index text is one run of fixed-width records after its
// header; the data text is made of numbered lines. Writing passes both to a free function that
// takes other texts as well.
std::string Padded(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}
std::string Number(int value) { return std::to_string(value); }
std::string TwoDigits(int value) {
  return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
         static_cast<char>('0' + value % 10);
}

}  // namespace

// Codes repeat after 100 countries: 101 gives "C01" again.
std::string FixtureDataSet::Code(int k) const { return (k == 1 ? " " : "C") + TwoDigits(k % 100); }
std::string FixtureDataSet::Name(int k) const { return Padded("Country " + Number(k), 14); }
std::string FixtureDataSet::VariableName(int k) const { return Padded("V" + TwoDigits(k), 6); }

std::string FixtureDataSet::Index() const {
  std::string text =
      Number(countries) + " " + Number(variables) + " " + Number(years) + " " + Number(firstYear);
  // Nothing separates the header from the records, so the blank in Code(1) is what ends the year:
  // "1990 01Country 1".
  for (int k = 1; k <= countries; ++k) text += Code(k) + Name(k);
  for (int k = 1; k <= variables; ++k) text += VariableName(k);
  return text + "\r\n";
}

std::string FixtureDataSet::Line(int country, int year) const {
  const int number = (country - 1) * years + year;
  std::string line =
      Number(number) + " \"Country " + Number(country) + "\" " + Number(firstYear + year - 1);
  for (int v = 1; v <= variables; ++v) {
    // Country 1, year 1, variable 2 gives 31 + 7 + 6 = 44: three blanks, then "." as 44 divides by
    // 11. Variable 1 gives 41, written "41.1". Steps of 3 leave seed % 3 alone, so the blanks vary
    // between lines, not within one.
    const int seed = country * 31 + year * 7 + v * 3;
    line.append(static_cast<std::size_t>(1 + seed % 3), ' ');
    line += seed % 11 == 0 ? "." : Number(seed % 1000) + "." + Number(seed % 10);
  }
  return line;
}

std::string FixtureDataSet::Data() const {
  std::string text;
  for (int c = 1; c <= countries; ++c) {
    for (int y = 1; y <= years; ++y) text += Line(c, y) + "\r\n";
  }
  return text;
}

void FixtureDataSet::Write() const { PutDataSet(Index(), Data()); }

void PutDataSet(const std::string& index, const std::string& data, const std::string& folder) {
  PutFile(folder + "/ZEM56.IDX", index);
  PutFile(folder + "/zem56.asc", data);
}
