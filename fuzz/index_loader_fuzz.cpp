// The index loader on any file: it loads what the rules read from the bytes or stops with
// run-time error 106, the counts stay within the tables, and the index file is closed.
//
// Input: the index file's bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/catalogue.h"
#include "fuzz/fuzz_check.h"
#include "stop/run_time_error.h"
#include "testing/reference_text.h"
#include "text/text_file.h"

namespace {

int Clamp(int declared, int most) { return declared < 0 ? 0 : (declared > most ? most : declared); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WriteScratchFile(data, size);
  TextFile index;
  index.Assign(ScratchFilePath());
  index.OpenRead();
  Catalogue catalogue;
  bool stopped = false;
  try {
    LoadCatalogue(index, catalogue);
  } catch (const RunTimeError& error) {
    FUZZ_CHECK(error.code == io::kBadNumber);
    stopped = true;
  }

  // What the rules read from these bytes.
  ReferenceTextFile reference(std::string_view(reinterpret_cast<const char*>(data), size));
  std::int16_t numbers[4] = {};
  for (std::int16_t& number : numbers) {
    const auto value = reference.ReadInt();
    if (!value) {
      FUZZ_CHECK(stopped);
      return 0;
    }
    number = *value;
  }
  FUZZ_CHECK(!stopped);
  FUZZ_CHECK(!index.IsOpen());
  FUZZ_CHECK(catalogue.catalogueLoaded);
  FUZZ_CHECK(catalogue.declared.countryCount == numbers[0]);
  FUZZ_CHECK(catalogue.declared.variableCount == numbers[1]);
  FUZZ_CHECK(catalogue.declared.yearCount == numbers[2]);
  FUZZ_CHECK(catalogue.firstYear == numbers[3]);
  FUZZ_CHECK(catalogue.countryCount == Clamp(numbers[0], Catalogue::kMaxCountries));
  FUZZ_CHECK(catalogue.variableCount == Clamp(numbers[1], Catalogue::kMaxVariables));
  FUZZ_CHECK(catalogue.yearCount == Clamp(numbers[2], Catalogue::kMaxYears));
  FUZZ_CHECK(catalogue.linesPerCountry == (numbers[2] < 0 ? 0 : numbers[2]));

  for (int k = 1; k <= (numbers[0] < 0 ? 0 : numbers[0]); ++k) {
    const std::string code = reference.ReadText(3);
    const std::string name = reference.ReadText(14);
    if (k > catalogue.countryCount) continue;
    FUZZ_CHECK(catalogue.countries[k].code.view() == code);
    FUZZ_CHECK(catalogue.countries[k].name.view() == name);
    FUZZ_CHECK(!catalogue.countries[k].selected);
  }
  for (int k = 1; k <= catalogue.variableCount; ++k) {
    FUZZ_CHECK(catalogue.variables[k].name.view() == reference.ReadText(6));
  }
  // Entries past the counts are never written.
  for (int k = catalogue.countryCount + 1; k <= Catalogue::kMaxCountries; ++k) {
    FUZZ_CHECK(catalogue.countries[k].code.empty() && catalogue.countries[k].name.empty());
  }
  for (int k = catalogue.variableCount + 1; k <= Catalogue::kMaxVariables; ++k) {
    FUZZ_CHECK(catalogue.variables[k].name.empty());
  }
  return 0;
}
