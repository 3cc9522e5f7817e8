// What the harnesses share: a property check that stops the fuzzer with the failed
// condition, a scratch file for the code under test that reads a TextFile, and keys from the
// fuzzer's bytes.
#ifndef ZEM56_FUZZ_FUZZ_CHECK_H_
#define ZEM56_FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "console/scripted_backend.h"
#include "testing/file_bytes.h"
#include "testing/scratch_folder.h"

// A failed check aborts, which libFuzzer reports as a crash and keeps the input of.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// The path of scratch file `which` (0 or 1), in a scratch folder that belongs to this process
// for its whole life, in memory where the system offers a memory file system.
inline std::string ScratchFilePath(int which = 0) {
  static const ScratchFolder folder(std::filesystem::is_directory("/dev/shm")
                                        ? std::filesystem::path("/dev/shm")
                                        : std::filesystem::temp_directory_path());
  if (!folder.ok()) std::abort();
  return folder.File(which == 0 ? "0" : "1");
}

// Makes scratch file `which` hold exactly these bytes.
inline void WriteScratchFile(const std::uint8_t* data, std::size_t size, int which = 0) {
  PutFile(ScratchFilePath(which), std::string(reinterpret_cast<const char*>(data), size));
}

// The bytes scratch file `which` holds.
inline std::string ReadScratchFile(int which) { return GetFile(ScratchFilePath(which)); }

// Keys as the console harnesses take them from the fuzzer's bytes: each byte is a key code,
// and a 0 makes the byte after it a scan code.
inline std::vector<KeyEvent> KeysFromBytes(const std::uint8_t* data, std::size_t size) {
  std::vector<KeyEvent> keys;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0 && i + 1 < size) {
      keys.push_back(KeyEvent{0, data[++i]});
    } else {
      keys.push_back(KeyEvent{data[i], 0});
    }
  }
  return keys;
}

// Scripts the keys into backend, in their order.
inline void ScriptKeys(const std::vector<KeyEvent>& keys, ScriptedBackend& backend) {
  for (const KeyEvent& key : keys) {
    if (key.code == 0) {
      backend.Scan(key.scan);
    } else {
      backend.Code(key.code);
    }
  }
}

#endif  // ZEM56_FUZZ_FUZZ_CHECK_H_
