// Conversion speed: large files in the data line layout converted with the default settings,
// each beside a plain buffered copy of the same file, so that the ratio of the two throughputs
// shows; and the largest data file the catalogue's tables allow (250 countries, 100 years, 50
// variables). Between the two, LineCopy reads and writes the same lines through the text
// files unchanged: what a conversion costs before any line is converted.
//
// The conversion's cost goes with the number of fields rather than of bytes, so the large
// file comes in two shapes: 50 narrow values a line (the most fields a data line of 50
// variables holds) and 16 wide ones. The files are generated at startup into a fresh
// temporary folder, which is removed at the end. maxRssKiB shows that memory does not grow
// with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "console/text_file.h"
#include "convert/conversion_options.h"
#include "convert/line_conversion.h"
#include "dataset/field_scanner.h"

namespace {

constexpr std::uint64_t kLargeFileBytes = 200ull * 1024 * 1024;
constexpr int kYears = 100;
constexpr int kCountries = 250;

// How many values a line has, and how wide they are.
enum class Shape {
  kNarrow,  // 50 values of 1 to 3 characters
  kWide,    // 16 values of 5 to 8 characters
};

// A small deterministic generator of data lines such as
//   "  123 "Country 17"  1950 4 52 3.5 .42 . 61 ...",
// one value per variable. As in a real data set, each variable has its own number format,
// so the widths in a column are mostly the same from line to line; about one value in ten
// is missing. Both shapes keep a line within the 255 characters a data line may have.
class DataLineWriter {
 public:
  DataLineWriter(const std::string& path, Shape shape)
      : file_(std::fopen(path.c_str(), "wb")), shape_(shape) {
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
    const int variables = shape_ == Shape::kNarrow ? 50 : 16;
    for (int v = 0; v < variables; ++v) {
      line[n++] = ' ';
      n += shape_ == Shape::kNarrow ? WriteNarrowValue(v, line + n) : WriteWideValue(v, line + n);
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

  // The value of variable v in that variable's narrow format; gives back its length.
  int WriteNarrowValue(int v, char* out) {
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

  // The value of variable v with 2 + v % 4 digits before the point and two after it.
  int WriteWideValue(int v, char* out) {
    std::uint32_t r = Next();
    if (r % 10 == 0) {
      out[0] = '.';
      return 1;
    }
    r /= 10;
    const int whole = 2 + v % 4;
    int n = 0;
    out[n++] = static_cast<char>('1' + r % 9);
    for (int i = 1; i < whole; ++i) out[n++] = Digit(r >>= 3);
    out[n++] = '.';
    out[n++] = Digit(r >>= 3);
    out[n++] = Digit(r >> 3);
    return n;
  }

  std::FILE* file_;
  Shape shape_;
  std::uint32_t state_ = 12345;
  std::uint64_t bytes_ = 0;
};

// Lines country by country, year by year, until at least minBytes are written or, with
// minBytes 0, for exactly countries x years lines. Gives back the file's size, 0 on failure.
std::uint64_t GenerateDataFile(const std::string& path, Shape shape, int countries,
                               std::uint64_t minBytes) {
  DataLineWriter writer(path, shape);
  if (!writer.ok()) return 0;
  long number = 0;
  for (;;) {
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

void LineCopyOnce(const std::string& from, const std::string& to) {
  TextFile input;
  TextFile output;
  input.Assign(from);
  input.OpenRead();
  output.Assign(to);
  output.Create();
  char line[kLineWidth];
  while (!input.Eof()) {
    const std::size_t size = input.ReadText(line, kLineWidth);
    input.SkipLine();
    output.Write(std::string_view(line, size));
    output.WriteLn();
  }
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

void BM_LineCopy(benchmark::State& state, std::string from, std::string to, std::uint64_t size) {
  for (auto _ : state) LineCopyOnce(from, to);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

void BM_Copy(benchmark::State& state, std::string from, std::string to, std::uint64_t size) {
  for (auto _ : state) CopyOnce(from, to);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
}

struct BenchFile {
  const char* name;
  Shape shape;
  std::uint64_t minBytes;  // 0: exactly 250 countries x 100 years
  std::string path;
  std::uint64_t size = 0;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

  std::string dir = (std::filesystem::temp_directory_path() / "zem56-bench-XXXXXX").string();
  if (mkdtemp(dir.data()) == nullptr) {
    std::perror("mkdtemp");
    return 1;
  }
  const std::string out = dir + "/out.txt";
  BenchFile files[] = {
      {"200MB/50NarrowValues", Shape::kNarrow, kLargeFileBytes, dir + "/narrow.asc"},
      {"200MB/16WideValues", Shape::kWide, kLargeFileBytes, dir + "/wide.asc"},
      {"LargestDataFile", Shape::kNarrow, 0, dir + "/largest.asc"},
  };
  bool ok = true;
  for (BenchFile& file : files) {
    file.size = GenerateDataFile(file.path, file.shape, kCountries, file.minBytes);
    std::fprintf(stderr, "%s: %llu bytes\n", file.name, static_cast<unsigned long long>(file.size));
    ok = ok && file.size > 0;
  }

  if (ok) {
    for (const BenchFile& file : files) {
      benchmark::RegisterBenchmark((std::string("Convert/") + file.name).c_str(), BM_Convert,
                                   file.path, out, file.size)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("LineCopy/") + file.name).c_str(), BM_LineCopy,
                                   file.path, out, file.size)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
      benchmark::RegisterBenchmark((std::string("Copy/") + file.name).c_str(), BM_Copy, file.path,
                                   out, file.size)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime();
    }
    benchmark::RunSpecifiedBenchmarks();
  }
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::remove_all(dir, ignored);
  return ok ? 0 : 1;
}
