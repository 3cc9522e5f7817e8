// Test support: the ways a job can run its lines, set through the environment the job reads
// (ZEM56_THREADS, ZEM56_PIECE_BYTES), so that a test of a job runs it on its own loop and on
// several threads, with pieces so small that their cuts land everywhere: in every line, between
// a CR and its LF, in a long line's middle.
#ifndef ZEM56_TESTING_JOB_THREADS_H_
#define ZEM56_TESTING_JOB_THREADS_H_

#include <stdlib.h>

#include <ostream>
#include <string>

struct JobThreads {
  const char* name;
  const char* threads;
  const char* pieceBytes;  // nullptr: the job's own size
};

inline void PrintTo(const JobThreads& way, std::ostream* out) { *out << way.name; }

// The job's own loop, as on a machine with one core.
inline constexpr JobThreads kOneThread = {"OneThread", "1", nullptr};
// Several threads, and pieces of a few lines.
inline constexpr JobThreads kThreadsOnSmallPieces = {"ThreeThreadsOnPiecesOf4KiB", "3", "4096"};
// Several threads on pieces of the jobs' own size, whose output a regular file takes
// straight; only an input of more than two such pieces runs on them.
inline constexpr JobThreads kThreadsOnWholePieces = {"FourThreadsOnPiecesOfTheirOwnSize", "4",
                                                     nullptr};
// Every way that cuts pieces differently.
inline constexpr JobThreads kEveryWayOfCutting[] = {
    kOneThread,
    {"ThreeThreadsOnPiecesOfOneByte", "3", "1"},
    {"TwoThreadsOnPiecesOf7Bytes", "2", "7"},
    {"FourThreadsOnPiecesOf300Bytes", "4", "300"},
    kThreadsOnSmallPieces,
};

// Sets the environment for one way for its lifetime, and clears it after.
class ScopedJobThreads {
 public:
  explicit ScopedJobThreads(const JobThreads& way) {
    setenv("ZEM56_THREADS", way.threads, 1);
    if (way.pieceBytes != nullptr) {
      setenv("ZEM56_PIECE_BYTES", way.pieceBytes, 1);
    } else {
      unsetenv("ZEM56_PIECE_BYTES");
    }
  }
  ~ScopedJobThreads() {
    unsetenv("ZEM56_THREADS");
    unsetenv("ZEM56_PIECE_BYTES");
  }
  ScopedJobThreads(const ScopedJobThreads&) = delete;
  ScopedJobThreads& operator=(const ScopedJobThreads&) = delete;
};

// The same as a prefix of a shell command: "ZEM56_THREADS=3 ZEM56_PIECE_BYTES=4096 ".
inline std::string ShellPrefix(const JobThreads& way) {
  std::string prefix = "ZEM56_THREADS=" + std::string(way.threads) + " ";
  if (way.pieceBytes != nullptr) prefix += "ZEM56_PIECE_BYTES=" + std::string(way.pieceBytes) + " ";
  return prefix;
}

#endif  // ZEM56_TESTING_JOB_THREADS_H_
