// What the harnesses share: a property check that stops the fuzzer with the failed
// condition, and a scratch file for the code under test that reads a TextFile.
#ifndef ZEM56_FUZZ_FUZZ_CHECK_H_
#define ZEM56_FUZZ_FUZZ_CHECK_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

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

#endif  // ZEM56_FUZZ_FUZZ_CHECK_H_
