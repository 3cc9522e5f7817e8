// The conversion of one line, with any settings, on any line: the same text as the rules
// make of the line's fields when they are put together one by one, and never more than the
// output's capacity.
//
// Input: three settings (a length byte and up to 7 bytes each: the missing-data marker, the
// name symbols, the separator), then the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_options.h"
#include "convert/line_conversion.h"
#include "fuzz/fuzz_check.h"
#include "testing/reference_lines.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ConversionOptions options = DefaultConversionOptions();
  for (std::size_t setting = 0; setting < kSettingCount; ++setting) {
    if (input.empty()) break;
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 8, input.size() - 1);
    options.values[setting] = input.substr(1, length);
    options.labels[setting] = options.values[setting];
    input.remove_prefix(1 + length);
  }

  ConvertedLine out;
  ConvertLine(input, options, out);
  FUZZ_CHECK(out.view().size() <= ConvertedLine::kCapacity);
  FUZZ_CHECK(out.view() == ReferenceConvertedLine(input, {options.values[kMissingMarker].str(),
                                                          options.values[kNameQuotes].str(),
                                                          options.values[kSeparator].str()}));
  return 0;
}
