// The copying part of the extraction run on any data file and any ticks: the output file
// holds the subset lines of the ticked countries and years as the rules read them, line by
// line, from the data file's blocks.
//
// Input: the country count (byte % 17), the year count (byte % 9) with 0 to 2 lines more
// in each block (byte / 9 % 3), 16 bits of country ticks, 8 of year ticks, 50 of variable
// ticks (7 bytes), then the data file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/scripted_backend.h"
#include "dataset/catalogue.h"
#include "fuzz/fuzz_check.h"
#include "subset/extraction.h"
#include "testing/reference_lines.h"
#include "testing/reference_text.h"
#include "text/text_file.h"

namespace {

constexpr std::size_t kSetup = 12;

bool Bit(const std::uint8_t* bytes, int n) { return ((bytes[n / 8] >> (n % 8)) & 1) != 0; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < kSetup) return 0;
  Catalogue catalogue;
  catalogue.countryCount = static_cast<std::int16_t>(data[0] % 17);
  catalogue.yearCount = static_cast<std::int16_t>(data[1] % 9);
  catalogue.linesPerCountry = static_cast<std::int16_t>(catalogue.yearCount + data[1] / 9 % 3);
  catalogue.variableCount = Catalogue::kMaxVariables;
  for (int k = 1; k <= catalogue.countryCount; ++k)
    catalogue.countries[k].selected = Bit(data + 2, k - 1);
  for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = Bit(data + 4, k - 1);
  for (int k = 1; k <= Catalogue::kMaxVariables; ++k)
    catalogue.variables[k].selected = Bit(data + 5, k - 1);
  catalogue.catalogueLoaded = true;
  const std::int16_t lastCountry = LastCountry(catalogue);
  const std::int16_t lastVariable = LastVariable(catalogue);

  WriteScratchFile(data + kSetup, size - kSetup, 0);
  TextFile dataFile;
  dataFile.Assign(ScratchFilePath(0));
  dataFile.OpenRead();
  TextFile output;
  output.Assign(ScratchFilePath(1));
  output.Create();
  ScriptedBackend keys;
  Console console(keys);
  CopySubset(console, dataFile, catalogue, lastCountry, lastVariable, output);
  output.Close();

  const auto ticked = [&catalogue](int k) { return catalogue.variables[k].selected; };
  ReferenceTextFile reference(
      std::string_view(reinterpret_cast<const char*>(data + kSetup), size - kSetup));
  std::string expected;
  for (int j = 1; j <= lastCountry; ++j) {
    int read = 0;
    if (catalogue.countries[j].selected) {
      for (int i = 1; i <= catalogue.yearCount; ++i, ++read) {
        if (catalogue.yearSelected[i]) {
          const std::string line = reference.ReadText(kReferenceLineWidth);
          expected += ReferenceSubsetLine(line, ticked, lastVariable);
        }
        reference.SkipLine();
      }
    }
    for (; read < catalogue.linesPerCountry; ++read) reference.SkipLine();
  }
  FUZZ_CHECK(ReadScratchFile(1) == expected);
  // The data file stands right after the block of the last ticked country.
  FUZZ_CHECK(dataFile.Eof() == reference.Eof());
  if (!reference.Eof()) {
    ShortString<255> next;
    dataFile.ReadText(next);
    FUZZ_CHECK(next.view() == reference.ReadText(kReferenceLineWidth));
  }
  return 0;
}
