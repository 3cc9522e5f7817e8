// OpenDescriptors: how many file descriptors the process holds, for tests that check that a
// run leaves none open.
#ifndef ZEM56_TESTING_OPEN_DESCRIPTORS_H_
#define ZEM56_TESTING_OPEN_DESCRIPTORS_H_

#include <filesystem>
#include <system_error>

inline int OpenDescriptors() {
  int count = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it("/proc/self/fd", error), end; !error && it != end;
       it.increment(error)) {
    ++count;
  }
  return count;
}

#endif  // ZEM56_TESTING_OPEN_DESCRIPTORS_H_
