// The subset line, with any ticks, on any line: the same text as the rules make of the
// line's fields one by one, with the blanks before each written value as they say.
//
// Input: seven bytes whose bits tick variables 1 to 50, one byte giving lastVariable (0 to
// 50), then the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataset/catalogue.h"
#include "fuzz/fuzz_check.h"
#include "subset/subset_line.h"
#include "testing/reference_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 8) return 0;
  Catalogue catalogue;
  catalogue.variableCount = Catalogue::kMaxVariables;
  for (int k = 1; k <= Catalogue::kMaxVariables; ++k) {
    catalogue.variables[k].selected = ((data[(k - 1) / 8] >> ((k - 1) % 8)) & 1) != 0;
  }
  const auto lastVariable = static_cast<std::int16_t>(data[7] % (Catalogue::kMaxVariables + 1));
  const std::string_view line(reinterpret_cast<const char*>(data + 8), size - 8);

  StringSink out;
  WriteSubsetLine(line, catalogue, lastVariable, out);
  const auto ticked = [&catalogue](int k) { return catalogue.variables[k].selected; };
  FUZZ_CHECK(out.text == ReferenceSubsetLine(line, ticked, lastVariable));
  return 0;
}
