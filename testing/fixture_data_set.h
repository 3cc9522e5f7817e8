// FixtureDataSet: a small made-up data set (index file and data file) of any shape, for the
// tests: countries "Country 1".., variables V01.., one line per country and year with values
// whose leading blanks vary, and a missing value "." now and then. The shape is not checked,
// so a test can make an index that promises more than the program's tables hold.
#ifndef ZEM56_TESTING_FIXTURE_DATA_SET_H_
#define ZEM56_TESTING_FIXTURE_DATA_SET_H_

#include <string>

struct FixtureDataSet {
  int countries = 2;
  int variables = 3;
  int years = 4;
  int firstYear = 1990;

  // Country k's three-character code; the first begins with the blank that ends the year
  // in the index file's header.
  std::string Code(int k) const;
  std::string Name(int k) const;          // padded to the index record's 14 characters
  std::string VariableName(int k) const;  // padded to 6

  // The index file's text.
  std::string Index() const;
  // Line `(country - 1) * years + year` of the data file, without its line end.
  std::string Line(int country, int year) const;
  // The data file's text, lines ended by CR LF.
  std::string Data() const;

  // Writes ZEM56.IDX and zem56.asc into the current directory.
  void Write() const;
};

// Writes index as ZEM56.IDX and data as zem56.asc into folder, the current directory unless
// given.
void PutDataSet(const std::string& index, const std::string& data, const std::string& folder = ".");

#endif  // ZEM56_TESTING_FIXTURE_DATA_SET_H_
