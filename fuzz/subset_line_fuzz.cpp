// The subset line, with any ticks, on any line: the same text as the rules make of the
// line's fields one by one, with the blanks before each written value as they say.
//
// Input: seven bytes whose bits tick variables 1 to 50, one byte giving lastVariable (0 to
// 50), then the line.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataset/catalogue.h"
#include "dataset/field_scanner.h"
#include "fuzz/fuzz_check.h"
#include "subset/subset_line.h"

namespace {

constexpr std::int16_t kMostBlanks = 80;  // what one run of blanks can hold

// The rules, step by step, with the in-place scanner.
std::string Expected(std::string_view text, const Catalogue& catalogue, std::int16_t lastVariable) {
  StringSink out;
  DataLine line(text);
  std::int16_t count = 0;
  out.Write(NextField(line, count).view());
  const Field name = NextQuotedField(line, count);
  out.WriteBlanks(std::min(count, kMostBlanks));
  out.Write("\"");
  out.Write(name.view());
  out.Write("\"");
  const Field year = NextField(line, count);
  out.WriteBlanks(std::min(count, kMostBlanks));
  out.Write(year.view());
  bool lastColumnWritten = true;
  std::int16_t pendingBlanks = 0;
  for (int k = 1; k <= lastVariable; ++k) {
    const Field field = NextField(line, count);
    if (lastColumnWritten) pendingBlanks = count;
    if (catalogue.variables[k].selected) {
      out.WriteBlanks(std::min(pendingBlanks, kMostBlanks));
      out.Write(field.view());
      lastColumnWritten = true;
    } else {
      lastColumnWritten = false;
    }
  }
  out.WriteLn();
  return out.text;
}

}  // namespace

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
  FUZZ_CHECK(out.text == Expected(line, catalogue, lastVariable));
  return 0;
}
