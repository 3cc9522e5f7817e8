// The field scanner on any line: NextField and NextQuotedField give what their rules say,
// never reach past the line's end, and the in-place forms agree with the line cursor.
//
// Input: two bytes whose bits pick the 16 calls (1: NextQuotedField), then the line.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "dataset/field_scanner.h"
#include "fuzz/fuzz_check.h"

namespace {

bool Holds(std::string_view text, char c) { return text.find(c) != std::string_view::npos; }

// Checks one NextField call that turned `before` into `after`.
void CheckField(std::string_view before, std::string_view field, std::int16_t count,
                std::string_view after) {
  const std::size_t blanks = before.find_first_not_of(' ');
  if (blanks == std::string_view::npos) {  // nothing but blanks: the line stays
    FUZZ_CHECK(field.empty() && count == static_cast<std::int16_t>(before.size()));
    FUZZ_CHECK(after == before);
    return;
  }
  FUZZ_CHECK(count == static_cast<std::int16_t>(blanks));
  const std::string_view from = before.substr(blanks);
  const std::size_t length = std::min(from.find_first_of(" \""), from.size());
  FUZZ_CHECK(field == from.substr(0, std::min(length, kFieldWidth)));
  FUZZ_CHECK(after == from.substr(length));
  FUZZ_CHECK(!Holds(field, ' ') && !Holds(field, '"'));
}

// Checks one NextQuotedField call.
void CheckQuotedField(std::string_view before, std::string_view field, std::int16_t count,
                      std::string_view after) {
  const std::size_t open = before.find('"');
  if (open == std::string_view::npos) {
    FUZZ_CHECK(field.empty() && count == static_cast<std::int16_t>(before.size()));
    FUZZ_CHECK(after == before);
    return;
  }
  FUZZ_CHECK(count == static_cast<std::int16_t>(open));
  const std::string_view inside = before.substr(open + 1);
  const std::size_t close = inside.find('"');
  const std::size_t length = close == std::string_view::npos ? inside.size() : close;
  FUZZ_CHECK(field == inside.substr(0, std::min(length, kFieldWidth)));
  FUZZ_CHECK(after ==
             (close == std::string_view::npos ? std::string_view() : inside.substr(close + 1)));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned calls = data[0] | (static_cast<unsigned>(data[1]) << 8);
  const std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);
  const std::string_view line = text.substr(0, kLineWidth);

  LineCursor cursor(text);
  DataLine inPlace(text);
  FUZZ_CHECK(cursor.rest() == line && inPlace.view() == line);
  for (int call = 0; call < 16; ++call) {
    const std::string_view before = cursor.rest();
    const bool quoted = ((calls >> call) & 1) != 0;
    std::int16_t count = -1;
    std::int16_t inPlaceCount = -1;
    const std::string_view field = quoted ? cursor.NextQuotedField(count) : cursor.NextField(count);
    const Field inPlaceField =
        quoted ? NextQuotedField(inPlace, inPlaceCount) : NextField(inPlace, inPlaceCount);
    const std::string_view after = cursor.rest();

    FUZZ_CHECK(field.size() <= kFieldWidth);
    FUZZ_CHECK(count >= 0 && static_cast<std::size_t>(count) <= before.size());
    // The cursor only ever moves forward inside the line.
    FUZZ_CHECK(after.size() <= before.size());
    FUZZ_CHECK(after.data() + after.size() == line.data() + line.size());
    FUZZ_CHECK(field.empty() || (field.data() >= line.data() &&
                                 field.data() + field.size() <= line.data() + line.size()));
    if (quoted) {
      CheckQuotedField(before, field, count, after);
    } else {
      CheckField(before, field, count, after);
    }
    FUZZ_CHECK(inPlaceField.view() == field);
    FUZZ_CHECK(inPlaceCount == count);
    FUZZ_CHECK(inPlace.view() == after);
  }
  return 0;
}
