// Conversion speed with the default settings: the data file of the largest data set the
// catalogue's tables allow (250 countries, 100 years, 50 variables, 6.4 MB), and a file of
// 200 MiB in the data line layout, each beside a plain copy of the same file, on one thread
// (the screens' conversion, and a job on a machine with one core) and on the threads a job
// takes on this machine (Threads). With ZEM56_BENCH_GIGABYTE=1 a file of 1 GB is converted
// beside its copy too; it takes minutes, so the default runs leave it out. The files come from
// the data set generator; the large ones are made of data files of that largest shape, each
// from its own seed, one after another.
//
//   build/bench/conversion_bench        10 interleaved repetitions, then the summary
//   ZEM56_BENCH_GIGABYTE=1 build/bench/conversion_bench --benchmark_repetitions=3
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/scratch_data.h"
#include "bench/side_by_side.h"
#include "cli/conversion_pieces.h"
#include "convert/conversion_options.h"
#include "text/text_file.h"
#include "tools/data_set_generator.h"

namespace {

constexpr std::uint64_t kLargeFileBytes = 200ull * 1024 * 1024;
constexpr std::uint64_t kGigabyte = 1000ull * 1000 * 1000;
constexpr const char* kLargestDataFile = "zem56.asc";
constexpr const char* kLargeFile = "large.asc";
constexpr const char* kGigabyteFile = "gigabyte.asc";
constexpr const char* kOutputName = "converted.txt";

std::string WriteLargeFile(const char* name, std::uint64_t bytes) {
  std::ofstream out(name, std::ios::binary | std::ios::trunc);
  DataSetShape shape = LargestShape();
  for (std::uint64_t written = 0; written < bytes; ++shape.seed) {
    const std::string block = MakeDataFile(shape);
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
  out.close();
  return out ? "" : std::string("cannot write ") + name;
}

// The conversion of from on one thread, or on the threads a job of it takes here.
void AddConversion(const std::string& name, const std::string& copyName, const char* from,
                   bool threads) {
  AddCase(name, copyName, kOutputName, SizeOf(from), [from, threads] {
    PieceSettings pieces;
    if (threads) pieces = PiecesFor(from);
    return [from, pieces](benchmark::State&) {
      TextFile input;
      TextFile output;
      input.Assign(from);
      input.OpenRead();
      output.Assign(kOutputName);
      output.Create();
      ConvertLines(input, output, DefaultConversionOptions(), pieces);
      output.Close();
      input.Close();
    };
  });
}

void AddFile(const std::string& name, const char* file) {
  AddConversion("Convert/" + name, "Copy/" + name, file, false);
  AddConversion("Convert/" + name + "/Threads", "Copy/" + name, file, true);
  AddCopyCase("Copy/" + name, file, kOutputName, SizeOf(file));
}

}  // namespace

int main(int argc, char** argv) {
  ScratchData data;
  if (!data.ok()) {
    std::perror("conversion_bench: mkdtemp");
    return 1;
  }
  const char* gigabyte = std::getenv("ZEM56_BENCH_GIGABYTE");
  const bool withGigabyte = gigabyte != nullptr && std::string(gigabyte) == "1";
  const std::string problem = data.MakeApart([withGigabyte] {
    std::string made = WriteDataSet(".", LargestShape());
    if (made.empty()) made = WriteLargeFile(kLargeFile, kLargeFileBytes);
    if (made.empty() && withGigabyte) made = WriteLargeFile(kGigabyteFile, kGigabyte);
    return made;
  });
  if (!problem.empty()) {
    std::fprintf(stderr, "conversion_bench: %s\n", problem.c_str());
    return 1;
  }
  AddFile("LargestDataFile", kLargestDataFile);
  AddFile("200MiB", kLargeFile);
  if (withGigabyte) AddFile("1GB", kGigabyteFile);
  return RunSideBySide(argc, argv);
}
