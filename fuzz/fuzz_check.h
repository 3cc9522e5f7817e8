// What the harnesses share: a property check that stops the fuzzer with the failed
// condition, and a scratch file for the code under test that reads a TextFile.
#ifndef ZEM56_FUZZ_FUZZ_CHECK_H_
#define ZEM56_FUZZ_FUZZ_CHECK_H_

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

// A failed check aborts, which libFuzzer reports as a crash and keeps the input of.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      std::abort();                                                                      \
    }                                                                                    \
  } while (false)

// The path of a file that belongs to this process for its whole life (in memory where the
// system offers a memory file system), removed at its end.
inline const std::string& ScratchFilePath() {
  static const std::string path = [] {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? "/dev/shm"
                                             : std::filesystem::temp_directory_path();
    std::string pattern = (folder / "zem56-fuzz-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    close(fd);
    static const std::string removeAtExit = pattern;
    std::atexit([] { std::remove(removeAtExit.c_str()); });
    return pattern;
  }();
  return path;
}

// Makes the scratch file hold exactly these bytes.
inline void WriteScratchFile(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = std::fopen(ScratchFilePath().c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

#endif  // ZEM56_FUZZ_FUZZ_CHECK_H_
