// Extraction speed on the largest data set the catalogue's tables allow (250 countries, 100
// years, 50 variables): the whole run with everything ticked, beside a plain buffered copy of
// the same data file, so the ratio of the two throughputs shows; and a run with only the first
// country ticked, which reads only that country's block; and one with every other variable
// ticked, where no stretch of the line can be copied whole.
//
// Every benchmark counts the data file's size as its bytes processed. The data set is
// generated at startup into a fresh temporary folder (in a child process, so that the
// generator's memory does not count in maxRssKiB), which is the current directory while the
// benchmarks run and is removed at the end. maxRssKiB and heapGrowthBytes show that memory
// does not grow with the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <malloc.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "console/scripted_backend.h"
#include "console/text_file.h"
#include "dataset/catalogue.h"
#include "subset/extraction.h"
#include "tools/data_set_generator.h"

namespace {

constexpr const char* kOutputName = "subset.asc";

long FileSize(const char* path) {
  struct stat info {};
  return ::stat(path, &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

double MaxRssKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss);
}

double HeapInUse() { return static_cast<double>(mallinfo2().uordblks); }

// Writes the data set into dir from a child process; empty, or what went wrong.
std::string GenerateApart(const std::string& dir) {
  const pid_t child = fork();
  if (child < 0) return "fork failed";
  if (child == 0) _exit(WriteDataSet(dir, LargestShape()).empty() ? 0 : 1);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return "cannot generate the data set in " + dir;
  }
  return "";
}

void LoadCatalogue(Catalogue& catalogue) {
  TextFile index;
  index.Assign("ZEM56.IDX");
  index.OpenRead();
  LoadCatalogue(index, catalogue);
}

// The whole extraction run, answering the output prompt (the file exists: overwrite it) and
// the header question (no) from a script.
void Extraction(benchmark::State& state, bool firstCountryOnly, bool everyOtherVariable) {
  Catalogue catalogue;
  LoadCatalogue(catalogue);
  for (int k = 1; k <= catalogue.countryCount; ++k) {
    catalogue.countries[k].selected = !firstCountryOnly || k == 1;
  }
  for (int k = 1; k <= catalogue.yearCount; ++k) catalogue.yearSelected[k] = true;
  for (int k = 1; k <= catalogue.variableCount; ++k) {
    catalogue.variables[k].selected = !everyOtherVariable || k % 2 == 1;
  }

  ScriptedBackend keys;
  Console console(keys);
  TextFile dataFile;
  dataFile.Assign("zem56.asc");
  dataFile.OpenRead();
  std::ofstream(kOutputName, std::ios::binary | std::ios::trunc).close();

  const double heapBefore = HeapInUse();
  for (auto _ : state) {
    keys.Type(kOutputName).Enter().Type("y").Type("n");
    RunExtraction(console, dataFile, catalogue);
  }
  state.counters["heapGrowthBytes"] = HeapInUse() - heapBefore;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileSize("zem56.asc"));
  state.counters["outputBytes"] = static_cast<double>(FileSize(kOutputName));
  state.counters["maxRssKiB"] = MaxRssKiB();
}

// read() and write() of 64 KiB blocks, the file opened and created afresh each time.
void PlainCopy(benchmark::State& state) {
  const auto buffer = std::make_unique<char[]>(TextFile::kBufferSize);
  for (auto _ : state) {
    const int in = ::open("zem56.asc", O_RDONLY | O_CLOEXEC);
    const int out = ::open(kOutputName, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (in < 0 || out < 0) {
      state.SkipWithError("cannot open the files");
      break;
    }
    ssize_t n;
    while ((n = ::read(in, buffer.get(), TextFile::kBufferSize)) > 0) {
      if (::write(out, buffer.get(), static_cast<std::size_t>(n)) != n) {
        state.SkipWithError("write failed");
        break;
      }
    }
    ::close(in);
    ::close(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * FileSize("zem56.asc"));
  state.counters["maxRssKiB"] = MaxRssKiB();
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
  const std::string problem = GenerateApart(dir);
  if (!problem.empty()) {
    std::fprintf(stderr, "extraction_bench: %s\n", problem.c_str());
    return 1;
  }
  const std::filesystem::path previous = std::filesystem::current_path();
  std::filesystem::current_path(dir);

  benchmark::RegisterBenchmark("ExtractEverythingTicked", Extraction, false, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("PlainBufferedCopy", PlainCopy)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("ExtractFirstCountryOnly", Extraction, true, false)
      ->Unit(benchmark::kMillisecond);
  // No two ticked columns side by side: every value goes through the field scanner.
  benchmark::RegisterBenchmark("ExtractEveryOtherVariable", Extraction, false, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  std::error_code ignored;
  std::filesystem::current_path(previous, ignored);
  std::filesystem::remove_all(dir, ignored);
  return 0;
}
