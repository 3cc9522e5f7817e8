// The field scanner on any line: NextField and NextQuotedField give what the model of their
// rule gives and never reach past the line's end.
//
// Input: two bytes whose bits pick the 16 calls (1: NextQuotedField), then the line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "dataset/field_scanner.h"
#include "fuzz/fuzz_check.h"
#include "testing/reference_fields.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned calls = data[0] | (static_cast<unsigned>(data[1]) << 8);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view line = text.substr(0, kLineWidth);

  LineCursor cursor(text);
  ReferenceLine model(text);
  // The cursor walks its own copy of the line.
  const std::string_view copy = cursor.rest();
  FUZZ_CHECK(copy == line && copy.data() != line.data());
  for (int call = 0; call < 16; ++call) {
    const std::string_view before = cursor.rest();
    const bool quoted = ((calls >> call) & 1) != 0;
    std::int16_t count = -1;
    const std::string_view field = quoted ? cursor.NextQuotedField(count) : cursor.NextField(count);
    const std::string_view after = cursor.rest();

    FUZZ_CHECK(field.size() <= kFieldWidth);
    FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) <= before.size());
    // The cursor only ever moves forward inside its copy.
    FUZZ_CHECK(after.size() <= before.size());
    FUZZ_CHECK(after.data() + after.size() == copy.data() + copy.size());
    FUZZ_CHECK(field.empty() || (field.data() >= copy.data() &&
                                 field.data() + field.size() <= copy.data() + copy.size()));
    int modelCount = -1;
    const std::string modelField =
        quoted ? model.NextQuotedField(modelCount) : model.NextField(modelCount);
    FUZZ_CHECK(field == modelField);
    FUZZ_CHECK(count == modelCount);
    FUZZ_CHECK(after == model.rest());
  }
  return 0;
}
