// Line entry on any keys: each entry is what the editing keys make of the keys typed (at
// most 126 characters, none below 32), Enter ends it on a new line, and the cursor never
// leaves the screen.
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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<KeyEvent> keys = KeysFromBytes(data, size);
  ScriptedBackend backend;
  ScriptKeys(keys, backend);
  Console console(backend);
  ReferenceLineEntry reference;
  std::size_t at = 0;
  std::string expected;
  for (;;) {
    const ReferenceLineEntry::End end = reference.Next(keys, at, expected);
    try {
      const std::string entry = console.ReadLine();
      FUZZ_CHECK(end == ReferenceLineEntry::End::kEnter);
      FUZZ_CHECK(entry == expected);
      FUZZ_CHECK(entry.size() <= 126);
      for (const char c : entry) FUZZ_CHECK(static_cast<unsigned char>(c) >= 32);
      FUZZ_CHECK(console.screen().WhereX() == 1);
      FUZZ_CHECK(backend.remaining() == keys.size() - at);
    } catch (const ScriptExhausted&) {
      FUZZ_CHECK(end == ReferenceLineEntry::End::kOutOfKeys);
      break;
    } catch (const ProgramEnd& stop) {
      FUZZ_CHECK(end == ReferenceLineEntry::End::kBreak && stop.status == 255);
      break;
    }
    const Screen& screen = console.screen();
    FUZZ_CHECK(screen.WhereY() >= 1 && screen.WhereY() <= Screen::kRows);
  }
  return 0;
}
