// The benchmarks' data: a fresh temporary folder that is the current directory while the
// benchmarks run and is removed at the end. Its files are made in a child process, so that
// the memory spent making them never counts in a case's peak.
#ifndef ZEM56_BENCH_SCRATCH_DATA_H_
#define ZEM56_BENCH_SCRATCH_DATA_H_

#include <cstdint>
#include <functional>
#include <string>

#include "testing/current_folder.h"

class ScratchData {
 public:
  bool ok() const { return folder_.ok(); }

  // Runs make in a child process in the folder, then puts every file it wrote on the disk,
  // so that writing them back does not overlap the measurements. Gives back an empty string,
  // or what make said went wrong.
  std::string MakeApart(const std::function<std::string()>& make) const;

 private:
  CurrentScratchFolder folder_;
};

// The size of the file at path; 0 when there is none.
std::uint64_t SizeOf(const std::string& path);

#endif  // ZEM56_BENCH_SCRATCH_DATA_H_
