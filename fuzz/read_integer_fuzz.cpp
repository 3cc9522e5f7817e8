// The integer prompt on any keys: it gives back the number of the first line entry that
// is one (the first 10 characters, 16-bit wrap-around), asking again after an empty or a bad
// one, and never writes off the screen.
//
// Input: key codes; a 0 makes the byte after it a scan code.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "fuzz/fuzz_check.h"
#include "stop/run_time_error.h"
#include "testing/reference_text.h"
#include "ui/prompts.h"

namespace {

// The value the rules give for an entry, or none when it is not a number.
bool NumberOf(const std::string& entry, std::int16_t& value) {
  const std::string line = entry.substr(0, 10);
  const bool negative = line[0] == '-';
  std::uint16_t number = 0;
  for (std::size_t i = negative ? 1 : 0; i < line.size(); ++i) {
    if (line[i] < '0' || line[i] > '9') return false;
    number = static_cast<std::uint16_t>(number * 10u + static_cast<unsigned>(line[i] - '0'));
  }
  if (negative) number = static_cast<std::uint16_t>(0u - number);
  value = static_cast<std::int16_t>(number);
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<KeyEvent> keys = KeysFromBytes(data, size);

  // What the rules expect: entries until one is a number.
  ReferenceLineEntry entry;
  std::size_t at = 0;
  std::string text;
  bool answered = false;
  std::int16_t expected = 0;
  ReferenceLineEntry::End end;
  while ((end = entry.Next(keys, at, text)) == ReferenceLineEntry::End::kEnter) {
    if (!text.empty() && NumberOf(text, expected)) {
      answered = true;
      break;
    }
  }

  ScriptedBackend backend;
  ScriptKeys(keys, backend);
  Console console(backend);
  std::int16_t value = 0;
  try {
    ReadInteger(console, value);
    FUZZ_CHECK(answered && value == expected);
    FUZZ_CHECK(backend.remaining() == keys.size() - at);
  } catch (const ScriptExhausted&) {
    FUZZ_CHECK(!answered && end == ReferenceLineEntry::End::kOutOfKeys);
  } catch (const ProgramEnd& stop) {
    FUZZ_CHECK(!answered && end == ReferenceLineEntry::End::kBreak && stop.status == 255);
  }
  const Screen& screen = console.screen();
  FUZZ_CHECK(screen.WhereX() >= 1 && screen.WhereX() <= Screen::kColumns);
  FUZZ_CHECK(screen.WhereY() >= 1 && screen.WhereY() <= Screen::kRows);
  return 0;
}
