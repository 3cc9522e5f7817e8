// Clock: the time as the program's waits and frame pacing read it, passed in where a clock
// decides, so that a test can pass in a clock of its own.
#ifndef ZEM56_STOP_CLOCK_H_
#define ZEM56_STOP_CLOCK_H_

#include <chrono>

using Clock = std::chrono::steady_clock::time_point (*)();

inline std::chrono::steady_clock::time_point SteadyNow() {
  return std::chrono::steady_clock::now();
}

#endif  // ZEM56_STOP_CLOCK_H_
