// The conversion of a whole file, with any settings: one output line for every input line
// as the rules read them (255 characters kept, CR the only line end, Ctrl-Z the end), each
// the converted text of its line.
//
// Input: three settings (a length byte and up to 7 bytes each), then the input file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/conversion_options.h"
#include "convert/line_conversion.h"
#include "fuzz/fuzz_check.h"
#include "testing/reference_lines.h"
#include "testing/reference_text.h"
#include "text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  ConversionOptions options = DefaultConversionOptions();
  for (std::size_t setting = 0; setting < kSettingCount && !input.empty(); ++setting) {
    const std::size_t length =
        std::min<std::size_t>(static_cast<unsigned char>(input[0]) % 8, input.size() - 1);
    options.values[setting] = input.substr(1, length);
    input.remove_prefix(1 + length);
  }

  WriteScratchFile(reinterpret_cast<const std::uint8_t*>(input.data()), input.size(), 0);
  TextFile in;
  in.Assign(ScratchFilePath(0));
  in.OpenRead();
  TextFile out;
  out.Assign(ScratchFilePath(1));
  out.Create();
  ConvertLines(in, out, options);
  out.Close();
  FUZZ_CHECK(in.Eof());

  const ReferenceSettings settings{options.values[kMissingMarker].str(),
                                   options.values[kNameQuotes].str(),
                                   options.values[kSeparator].str()};
  ReferenceTextFile reference(input);
  std::string expected;
  while (!reference.Eof()) {
    const std::string line = reference.ReadText(kReferenceLineWidth);
    reference.SkipLine();
    expected += ReferenceConvertedLine(line, settings) + "\r\n";
  }
  FUZZ_CHECK(ReadScratchFile(1) == expected);
  return 0;
}
