// The data set generator: writes a synthetic data set (zem56.asc and ZEM56.IDX) of a given
// shape, deterministically from a seed, in the files' exact layouts.
//
// The countries are real country names with made-up numeric codes (right-aligned in their
// three characters, so the first one begins with the blank that ends the index header), then
// invented names beyond the real ones. The variables are plausible yearly indicators whose
// series are random walks in integer arithmetic, so the output is the same byte for byte on
// every platform. Values are right-aligned in columns sized so that every data line fits in
// the 255 characters a reader keeps; missing values are "." (series that start late, the odd
// gap). Lines end in CR LF.
#ifndef ZEM56_TOOLS_DATA_SET_GENERATOR_H_
#define ZEM56_TOOLS_DATA_SET_GENERATOR_H_

#include <cstdint>
#include <string>

struct DataSetShape {
  int countries = 150;
  int years = 45;
  int variables = 30;
  int firstYear = 1950;
  std::uint64_t seed = 56;
};

// The shape of the bundled sample in sample/.
inline DataSetShape SampleShape() { return DataSetShape{}; }

// The largest data set the catalogue tables hold.
inline DataSetShape LargestShape() { return DataSetShape{250, 100, 50, 1900, 56}; }

// Empty when the shape can be generated (1..250 countries, 1..100 years, 1..50 variables,
// four-digit years throughout), else what is wrong with it.
std::string CheckShape(const DataSetShape& shape);

// The two files' contents.
std::string MakeIndexFile(const DataSetShape& shape);
std::string MakeDataFile(const DataSetShape& shape);

// Writes zem56.asc and ZEM56.IDX into the existing directory dir. Gives back an empty string,
// or a message saying what failed.
std::string WriteDataSet(const std::string& dir, const DataSetShape& shape);

#endif  // ZEM56_TOOLS_DATA_SET_GENERATOR_H_
