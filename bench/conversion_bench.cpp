// Conversion speed with the default settings: the data file of the largest data set the
// catalogue's tables allow (250 countries, 100 years, 50 variables, 6.4 MB), and a file of
// 200 MiB in the data line layout, each beside a plain copy of the same file. Both files come
// from the data set generator; the large one is made of data files of that largest shape, each
// from its own seed, one after another.
//
//   build/bench/conversion_bench        10 interleaved repetitions, then the summary
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>

#include "bench/scratch_data.h"
#include "bench/side_by_side.h"
#include "convert/conversion_options.h"
#include "convert/line_conversion.h"
#include "text/text_file.h"
#include "tools/data_set_generator.h"

namespace {

constexpr std::uint64_t kLargeFileBytes = 200ull * 1024 * 1024;
constexpr const char* kLargestDataFile = "zem56.asc";
constexpr const char* kLargeFile = "large.asc";
constexpr const char* kOutputName = "converted.txt";

std::string WriteLargeFile() {
  std::ofstream out(kLargeFile, std::ios::binary | std::ios::trunc);
  DataSetShape shape = LargestShape();
  for (std::uint64_t written = 0; written < kLargeFileBytes; ++shape.seed) {
    const std::string block = MakeDataFile(shape);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  out.close();
  return out ? "" : std::string("cannot write ") + kLargeFile;
}

void AddConversion(const std::string& name, const std::string& copyName, const char* from) {
  AddCase(name, copyName, kOutputName, SizeOf(from), [from] {
    return [from](benchmark::State&) {
      TextFile input;
      TextFile output;
      input.Assign(from);
      input.OpenRead();
      output.Assign(kOutputName);
      output.Create();
      ConvertLines(input, output, DefaultConversionOptions());
      output.Close();
      input.Close();
    };
  });
}

}  // namespace

int main(int argc, char** argv) {
  ScratchData data;
  if (!data.ok()) {
    std::perror("conversion_bench: mkdtemp");
    return 1;
  }
  const std::string problem = data.MakeApart([] {
    const std::string largest = WriteDataSet(".", LargestShape());
    return largest.empty() ? WriteLargeFile() : largest;
  });
  if (!problem.empty()) {
    std::fprintf(stderr, "conversion_bench: %s\n", problem.c_str());
    return 1;
  }
  AddConversion("Convert/LargestDataFile", "Copy/LargestDataFile", kLargestDataFile);
  AddCopyCase("Copy/LargestDataFile", kLargestDataFile, kOutputName, SizeOf(kLargestDataFile));
  AddConversion("Convert/200MiB", "Copy/200MiB", kLargeFile);
  AddCopyCase("Copy/200MiB", kLargeFile, kOutputName, SizeOf(kLargeFile));
  return RunSideBySide(argc, argv);
}
