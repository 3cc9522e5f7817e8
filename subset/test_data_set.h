// Test support: a scratch folder that is the current directory for one test, and made-up
// data sets (index file and data file) written into it.
#ifndef ZEM56_SUBSET_TEST_DATA_SET_H_
#define ZEM56_SUBSET_TEST_DATA_SET_H_

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "dataset/catalogue.h"

// Makes a fresh folder the current directory, and goes back and removes it at the end.
class ScratchDirectory {
 public:
  ScratchDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zem56-subset-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
  }
  ~ScratchDirectory() {
    std::error_code ignored;
    if (path_.empty()) return;
    std::filesystem::current_path(previous_, ignored);
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  std::filesystem::path previous_;
};

inline void PutFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

inline std::string GetFile(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  std::stringstream all;
  all << in.rdbuf();
  return all.str();
}

// A data set of made-up countries C001.., variables V01.., one line per country and year with
// values whose leading blanks vary, and a missing value "." now and then.
struct FixtureDataSet {
  int countries = 2;
  int variables = 3;
  int years = 4;
  int firstYear = 1990;

  static std::string Padded(std::string text, std::size_t width) {
    text.resize(width, ' ');
    return text;
  }
  static std::string Number(int value) { return std::to_string(value); }
  static std::string TwoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
  }
  // The first record begins with the character that ended the first year: a blank.
  std::string Code(int k) const { return (k == 1 ? " " : "C") + TwoDigits(k % 100); }
  std::string Name(int k) const { return Padded("Country " + Number(k), 14); }
  std::string VariableName(int k) const { return Padded("V" + TwoDigits(k), 6); }

  std::string Index() const {
    std::string text =
        Number(countries) + " " + Number(variables) + " " + Number(years) + " " + Number(firstYear);
    for (int k = 1; k <= countries; ++k) text += Code(k) + Name(k);
    for (int k = 1; k <= variables; ++k) text += VariableName(k);
    return text + "\r\n";
  }

  // Line `(country - 1) * years + year` of the data file, without its line end.
  std::string Line(int country, int year) const {
    const int number = (country - 1) * years + year;
    std::string line =
        Number(number) + " \"Country " + Number(country) + "\" " + Number(firstYear + year - 1);
    for (int v = 1; v <= variables; ++v) {
      const int seed = country * 31 + year * 7 + v * 3;
      line.append(static_cast<std::size_t>(1 + seed % 3), ' ');
      line += seed % 11 == 0 ? "." : Number(seed % 1000) + "." + Number(seed % 10);
    }
    return line;
  }

  std::string Data() const {
    std::string text;
    for (int c = 1; c <= countries; ++c) {
      for (int y = 1; y <= years; ++y) text += Line(c, y) + "\r\n";
    }
    return text;
  }

  // Writes ZEM56.IDX and zem56.asc into the current directory.
  void Write() const {
    PutFile("ZEM56.IDX", Index());
    PutFile("zem56.asc", Data());
  }

  // A catalogue as the index loads it, without reading a file.
  void Fill(Catalogue& catalogue) const {
    catalogue.countryCount = static_cast<std::int16_t>(countries);
    catalogue.variableCount = static_cast<std::int16_t>(variables);
    catalogue.yearCount = static_cast<std::int16_t>(years);
    catalogue.linesPerCountry = static_cast<std::int16_t>(years);
    catalogue.firstYear = static_cast<std::int16_t>(firstYear);
    for (int k = 1; k <= countries; ++k) {
      catalogue.countries[k].code = Code(k);
      catalogue.countries[k].name = Name(k);
    }
    for (int k = 1; k <= variables; ++k) catalogue.variables[k].name = VariableName(k);
    catalogue.catalogueLoaded = true;
  }
};

#endif  // ZEM56_SUBSET_TEST_DATA_SET_H_
