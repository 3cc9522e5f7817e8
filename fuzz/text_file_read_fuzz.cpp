// The reads of a text file on any bytes: the integer read, reads of at most N characters,
// skipping lines and the end-of-file test give what the rules give, and the integer read
// stops with run-time error 106 exactly where the text is not a 16-bit integer.
//
// Input: one byte giving the number k of operations (0..15), k bytes choosing them, then
// the file's bytes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "stop/run_time_error.h"
#include "testing/reference_text.h"
#include "text/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t operations = std::min<std::size_t>(data[0] % 16, size - 1);
  const std::uint8_t* chosen = data + 1;
  const std::uint8_t* bytes = chosen + operations;
  const std::size_t length = size - 1 - operations;

  WriteScratchFile(bytes, length);
  TextFile file;
  file.Assign(ScratchFilePath());
  file.OpenRead();
  ReferenceTextFile reference(std::string_view(reinterpret_cast<const char*>(bytes), length));

  // Without a choice, read whole numbers until the end.
  const std::size_t rounds = operations == 0 ? 64 : operations;
  for (std::size_t i = 0; i < rounds; ++i) {
    const std::uint8_t op = operations == 0 ? 0 : chosen[i];
    FUZZ_CHECK(file.Eof() == reference.Eof());
    switch (op % 4) {
      case 0: {
        const auto expected = reference.ReadInt();
        try {
          const std::int16_t value = file.ReadInt();
          FUZZ_CHECK(expected.has_value() && *expected == value);
        } catch (const RunTimeError& error) {
          FUZZ_CHECK(!expected.has_value() && error.code == io::kBadNumber);
          return 0;  // the program stops here
        }
        break;
      }
      case 1: {
        ShortString<255> text;
        const std::size_t max = op / 4 % 64;
        file.ReadText(text, max);
        FUZZ_CHECK(text.view() == reference.ReadText(max));
        break;
      }
      case 2:
        file.SkipLine();
        reference.SkipLine();
        break;
      default: {
        ShortString<30> line;
        file.ReadLine(line);
        FUZZ_CHECK(line.view() == reference.ReadText(30));
        reference.SkipLine();
        break;
      }
    }
  }
  FUZZ_CHECK(file.Eof() == reference.Eof());
  file.Close();
  return 0;
}
