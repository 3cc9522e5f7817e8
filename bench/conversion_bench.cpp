// Conversion speed: a large file in the data line layout converted with the default settings,
// beside a plain buffered copy of the same file, so the ratio of the two throughputs shows;
// and the largest data file the catalogue's tables allow (250 countries, 100 years, 50
// variables).
//
// The files are generated at startup into a fresh temporary folder, which is removed at the
// end. maxRssKiB shows that memory does not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "console/text_file.h"
#include "convert/conversion_options.h"
#include "convert/line_conversion.h"

namespace {

constexpr std::uint64_t kLargeFileBytes = 200ull * 1024 * 1024;
constexpr int kVariables = 50;
constexpr int kYears = 100;
constexpr int kCountries = 250;

// A small deterministic generator of data lines such as
//   "  123 "Country 17"  1950 4 52 3.5 .42 . 61 ...",
// one value per variable. As in a real data set, each variable has its own number format,
// so the widths in a column are mostly the same from line to line; about one value in ten
// is missing. The formats keep a line of 50 values within the 255 characters a data line
// may have.
class DataLineWriter {
 public:
  explicit DataLineWriter(const std::string& path) : file_(std::fopen(path.c_str(), "wb")) {
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IOFBF, 1 << 20);
  }
  // Puts the file on the disk, so that writing it back does not overlap the measurements.
  ~DataLineWriter() {
    if (file_ == nullptr) return;
    std::fflush(file_);
    ::fsync(fileno(file_));
    std::fclose(file_);
  }
  bool ok() const { return file_ != nullptr; }
  std::uint64_t bytes() const { return bytes_; }

  void WriteLine(long number, int country, int year) {
    char line[512];
    int n = std::snprintf(line, sizeof line, "%5ld \"Country %d\"  %4d", number, country, year);
    for (int v = 0; v < kVariables; ++v) {
      line[n++] = ' ';
      n += WriteValue(v, line + n);
    }
    line[n++] = '\r';
    line[n++] = '\n';
    std::fwrite(line, 1, static_cast<std::size_t>(n), file_);
    bytes_ += static_cast<std::uint64_t>(n);
  }

 private:
  std::uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  static char Digit(std::uint32_t r) { return static_cast<char>('0' + r % 10); }

  // The value of variable v, in that variable's format; gives back its length.
  int WriteValue(int v, char* out) {
    const std::uint32_t r = Next();
    if (r % 10 == 0) {
      out[0] = '.';
      return 1;
    }
    switch (v % 4) {
      case 0:  // a code from 1 to 9
        out[0] = static_cast<char>('1' + r / 10 % 9);
        return 1;
      case 1:  // a whole number from 5 to 99
        if (r / 10 % 95 + 5 < 10) {
          out[0] = static_cast<char>('5' + r / 10 % 5);
          return 1;
        }
        out[0] = static_cast<char>('1' + r / 10 % 9);
        out[1] = Digit(r / 100);
        return 2;
      case 2:  // one decimal
        out[0] = Digit(r / 10);
        out[1] = '.';
        out[2] = Digit(r / 100);
        return 3;
      default:  // a share below 1, written without its leading zero
        out[0] = '.';
        out[1] = Digit(r / 10);
        out[2] = Digit(r / 100);
        return 3;
    }
  }

  std::FILE* file_;
  std::uint32_t state_ = 12345;
  std::uint64_t bytes_ = 0;
};

// Lines country by country, year by year, until at least minBytes are written or, with
// minBytes 0, for exactly countries x years lines. Gives back the file's size, 0 on failure.
std::uint64_t GenerateDataFile(const std::string& path, int countries, std::uint64_t minBytes) {
  DataLineWriter writer(path);
  if (!writer.ok()) return 0;
  long number = 0;
  for (int round = 0;; ++round) {
    for (int c = 1; c <= countries; ++c) {
      for (int y = 0; y < kYears; ++y) {
        writer.WriteLine(++number, c, 1900 + y);
        if (minBytes > 0 && writer.bytes() >= minBytes) return writer.bytes();
      }
    }
    if (minBytes == 0) return writer.bytes();
  }
}

long MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void ConvertOnce(const std::string& from, const std::string& to) {
  TextFile input;
  TextFile output;
  input.Assign(from);
  input.OpenRead();
  output.Assign(to);
  output.Create();
  ConvertLines(input, output, DefaultConversionOptions());
  output.Close();
  input.Close();
}

void CopyOnce(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  static char block[64 * 1024];
  ssize_t n;
  while ((n = ::read(in, block, sizeof block)) > 0) {
    if (::write(out, block, static_cast<std::size_t>(n)) != n) break;
  }
  ::close(out);
  ::close(in);
}

void BM_Convert(benchmark::State& state, std::string from, std::string to, std::uint64_t size) {
  for (auto _ : state) ConvertOnce(from, to);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
  state.counters["maxRssKiB"] = static_cast<double>(MaxRssKiB());
}

void BM_Copy(benchmark::State& state, std::string from, std::string to, std::uint64_t size) {
  for (auto _ : state) CopyOnce(from, to);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string dir = (std::filesystem::temp_directory_path() / "zem56-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string large = dir + "/large.asc";
  const std::string largest = dir + "/largest.asc";
  const std::string out = dir + "/out.txt";
  const std::uint64_t largeSize = GenerateDataFile(large, kCountries, kLargeFileBytes);
  const std::uint64_t largestSize = GenerateDataFile(largest, kCountries, 0);
  std::fprintf(stderr, "data files: %llu bytes (large), %llu bytes (%d lines of %d values)\n",
               static_cast<unsigned long long>(largeSize),
               static_cast<unsigned long long>(largestSize), kCountries * kYears, kVariables);

  if (largeSize > 0 && largestSize > 0) {
    benchmark::RegisterBenchmark("Convert/200MB", BM_Convert, large, out, largeSize)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Copy/200MB", BM_Copy, large, out, largeSize)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Convert/LargestDataFile", BM_Convert, largest, out, largestSize)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark("Copy/LargestDataFile", BM_Copy, largest, out, largestSize)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return largeSize > 0 && largestSize > 0 ? 0 : 1;
}
