// What the harnesses share: a property check that stops the fuzzer with the failed
// condition, and a scratch file for the code under test that reads a TextFile.
#ifndef ZEM56_FUZZ_FUZZ_CHECK_H_
#define ZEM56_FUZZ_FUZZ_CHECK_H_

#include <stdlib.h>
#include <unistd.h>

#include <array>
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

// The path of scratch file `which` (0 or 1), which belongs to this process for its whole
// life (in memory where the system offers a memory file system) and is removed at its end.
inline const std::string& ScratchFilePath(int which = 0) {
  static const std::array<std::string, 2> paths = [] {
    const std::filesystem::path folder = std::filesystem::is_directory("/dev/shm")
                                             ? "/dev/shm"
                                             : std::filesystem::temp_directory_path();
    std::array<std::string, 2> made;
    for (std::string& path : made) {
      path = (folder / "zem56-fuzz-XXXXXX").string();
      const int fd = mkstemp(path.data());
      if (fd < 0) std::abort();
      close(fd);
    }
    return made;
  }();
  static const bool removedAtExit = std::atexit([] {
                                      for (const std::string& path : paths)
                                        std::remove(path.c_str());
                                    }) == 0;
  (void)removedAtExit;
  return paths[static_cast<std::size_t>(which)];
}

// Makes scratch file `which` hold exactly these bytes.
inline void WriteScratchFile(const std::uint8_t* data, std::size_t size, int which = 0) {
  std::FILE* file = std::fopen(ScratchFilePath(which).c_str(), "wb");
  if (file == nullptr) std::abort();
  if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
}

// The bytes scratch file `which` holds.
inline std::string ReadScratchFile(int which) {
  std::FILE* file = std::fopen(ScratchFilePath(which).c_str(), "rb");
  if (file == nullptr) std::abort();
  std::string bytes;
  char buffer[4096];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  std::fclose(file);
  return bytes;
}

#endif  // ZEM56_FUZZ_FUZZ_CHECK_H_
