// The key decoder on any bytes and pauses: every key it gives is a character or a known
// key without one, a pause that long ends every unfinished sequence, and afterwards it still
// decodes a cursor key and a letter.
//
// Input: the first byte's low bit picks UTF-8 (1) or Latin-1 (0); then bytes from the
// terminal, where 0xFF and the byte after it are a pause of that many milliseconds (0xFF
// 0xFF is the byte 0xFF itself).
#include <cstddef>
#include <cstdint>
#include <vector>

#include "console/key_decoder.h"
#include "fuzz/fuzz_check.h"

namespace {

void CheckKeys(const std::vector<KeyEvent>& keys) {
  for (const KeyEvent& key : keys) {
    if (key.code != 0) {
      FUZZ_CHECK(key.scan == 0);
    } else {
      // A key without a character always has a scan code: code 0 with scan 0 is what the
      // console takes for "a signal woke the wait".
      FUZZ_CHECK(key.scan != 0);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  KeyDecoder decoder((data[0] & 1) != 0);
  std::vector<KeyEvent> keys;
  for (std::size_t i = 1; i < size; ++i) {
    keys.clear();
    const bool escaped = data[i] == 0xFF && i + 1 < size;
    if (escaped && data[i + 1] != 0xFF) {
      const int idle = data[++i];
      const bool pending = decoder.Pending();
      decoder.Timeout(idle, keys);
      if (idle < KeyDecoder::kEscTimeoutMs) {
        FUZZ_CHECK(keys.empty());
        FUZZ_CHECK(decoder.Pending() == pending);
      } else {
        FUZZ_CHECK(!decoder.Pending());
        FUZZ_CHECK(keys.size() <= 1);
      }
    } else {
      if (escaped) ++i;
      decoder.Add(data[i], keys);
      // One byte completes at most a pending Esc and the key the byte itself is.
      FUZZ_CHECK(keys.size() <= 2);
    }
    CheckKeys(keys);
  }

  keys.clear();
  decoder.Timeout(KeyDecoder::kEscTimeoutMs, keys);
  FUZZ_CHECK(!decoder.Pending());
  keys.clear();
  for (const char c : {'\x1b', '[', 'A', 'a'}) decoder.Add(static_cast<std::uint8_t>(c), keys);
  FUZZ_CHECK(keys.size() == 2);
  FUZZ_CHECK(keys[0].code == 0 && keys[0].scan == scan::kUp);
  FUZZ_CHECK(keys[1].code == 'a' && keys[1].scan == 0);
  return 0;
}
