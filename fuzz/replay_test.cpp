// Replays every committed input of one fuzzer (its seeds, and the inputs of crashes it found
// once they are fixed) through the harness in the ordinary build, so that the harnesses keep
// compiling and their property checks keep holding under every build, sanitizers included.
//
// ZEM56_FUZZ_CORPUS names the folder of inputs, ZEM56_FUZZ_HARNESS the harness (it names the
// test). A failed check aborts the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "testing/file_bytes.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// Every input passes the harness.
TEST(FuzzReplayTest, ZEM56_FUZZ_HARNESS) {
  std::vector<std::filesystem::path> inputs;
  for (const auto& entry : std::filesystem::directory_iterator(ZEM56_FUZZ_CORPUS)) {
    if (entry.is_regular_file() && entry.path().filename().string()[0] != '.') {
      inputs.push_back(entry.path());
    }
  }
  std::sort(inputs.begin(), inputs.end());
  ASSERT_FALSE(inputs.empty());
  for (const auto& path : inputs) {
    SCOPED_TRACE(path.string());
    const std::string bytes = GetFile(path.string());
    EXPECT_EQ(0, LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                        bytes.size()));
  }
}

}  // namespace
