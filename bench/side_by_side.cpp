// The measuring loop, the plain copy, and the summary of each case beside its copy.
#include "bench/side_by_side.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

// Registers benchmark cases, runs them through the benchmark library and prints a table that sets
// a case next to a plain copy. AddCase records a case in the list behind Cases() and wraps it in
// Measure, which times the body and attaches peak memory and output size as counters.
// RunSideBySide runs the cases with SummaryReporter, which gathers results by name as they arrive
// and joins them with Cases() in Finalize. Cases must therefore be registered before RunSideBySide
// is called.
constexpr const char* kDefaultFlags[] = {
    "--benchmark_repetitions=10",
    "--benchmark_enable_random_interleaving=true",
    "--benchmark_display_aggregates_only=true",
};
constexpr std::size_t kCopyBlock = 64 * 1024;
constexpr const char* kPeakCounter = "peakRssKiB";

struct CaseInfo {
  std::string name;
  std::string copyName;
  std::uint64_t bytes = 0;
};

// The function-local static is built on the first call, so a case can be registered even before
// main starts.
std::vector<CaseInfo>& Cases() {
  static std::vector<CaseInfo> cases;
  return cases;
}

// Whether the kernel's record of this process's peak resident memory could be set back to
// what it holds now, so that the next reading is the peak of what follows.
bool ResetPeakMemory() {
  std::ofstream clearRefs("/proc/self/clear_refs");
  clearRefs << "5";
  // The stream is buffered, so a refused write may show only here; the state is tested after
  // closing.
  clearRefs.close();
  return static_cast<bool>(clearRefs);
}

// The peak resident memory since the last reset (VmHWM), in KiB; 0 when it cannot be read.
double PeakMemoryKiB() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    // stod skips the blanks before the number and stops at the unit: "VmHWM:   5120 kB" gives
    // 5120.
    if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6));
  }
  return 0;
}

double FileSize(const std::string& path) {
  struct stat info {};
  // -1 marks a missing file, which 0 would confuse with an empty one.
  return ::stat(path.c_str(), &info) == 0 ? static_cast<double>(info.st_size) : -1;
}

double Max(const std::vector<double>& values) {
  return values.empty() ? 0 : *std::max_element(values.begin(), values.end());
}

void Measure(benchmark::State& state, const std::string& output, std::uint64_t bytes,
             const std::function<CaseBody()>& prepare) {
  const CaseBody body = prepare();
  ::unlink(output.c_str());
  // Reset after prepare, so that a passing peak while preparing is not charged to the case; memory
  // the body still holds does count.
  const bool resettable = ResetPeakMemory();
  double peak = 0;
  double outputBytes = 0;
  for (auto _ : state) {
    body(state);
    state.PauseTiming();
    // Read with the clock stopped and before the next reset; the largest peak of the iterations is
    // kept, while outputBytes is that of the last one.
    peak = std::max(peak, PeakMemoryKiB());
    outputBytes = FileSize(output);
    ::unlink(output.c_str());
    ResetPeakMemory();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters[kPeakCounter] = peak;
  state.counters["outputBytes"] = outputBytes;
  if (!resettable) state.SetLabel("peak of the whole process");
}

// The console's report, and at the end each case's median beside its copy's.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  SummaryReporter() : ConsoleReporter(OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      Result& result = results_[run.run_name.function_name];
      const auto peak = run.counters.find(kPeakCounter);
      // When only aggregates are displayed, single repetitions do not arrive here; the highest
      // peak then comes from the "max" statistic that AddCase registers.
      if (peak != run.counters.end()) result.peakKiB = std::max(result.peakKiB, peak->second.value);
      if (run.run_type == Run::RT_Iteration) {
        result.lastMs = ToMs(run);
        ++result.repetitions;
      } else if (run.aggregate_name == "median") {
        result.medianMs = ToMs(run);
      }
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::ostream& out = GetOutputStream();
    char line[256];
    out << "\nMedians of the repetitions, wall time; throughput as a share of the plain copy's\n";
    std::snprintf(line, sizeof line, "%-36s %10s %9s %10s %9s %12s\n", "case", "median ms", "MB/s",
                  "copy ms", "/ copy", "peak KiB");
    out << line;
    for (const CaseInfo& info : Cases()) {
      const auto found = results_.find(info.name);
      // A case that the command line filtered out, or that gave only errors, has no result and
      // gets no row.
      if (found == results_.end()) continue;
      const double ms = found->second.Ms();
      // Bytes / 1e3 / ms equals MB/s: 50,000,000 bytes in 25 ms give 50,000 / 25 = 2000.
      const double mbPerSecond = ms > 0 ? static_cast<double>(info.bytes) / 1e3 / ms : 0;
      const auto copy = results_.find(info.copyName);
      // Both handle the same bytes, so the throughput ratio is the inverse ratio of times: a copy
      // of 20 ms beside a case of 25 ms gives 0.800. A copy case has an empty copyName, finds no
      // partner and takes the other branch.
      if (copy != results_.end() && copy->second.Ms() > 0 && ms > 0) {
        std::snprintf(line, sizeof line, "%-36s %10.2f %9.0f %10.2f %9.3f %12.0f\n",
                      info.name.c_str(), ms, mbPerSecond, copy->second.Ms(), copy->second.Ms() / ms,
                      found->second.peakKiB);
      } else {
        std::snprintf(line, sizeof line, "%-36s %10.2f %9.0f %10s %9s %12.0f\n", info.name.c_str(),
                      ms, mbPerSecond, "", "", found->second.peakKiB);
      }
      out << line;
    }
  }

 private:
  struct Result {
    double medianMs = -1;  // -1: no median, a single repetition
    double lastMs = 0;
    int repetitions = 0;
    double peakKiB = 0;
    double Ms() const { return medianMs >= 0 ? medianMs : lastMs; }
  };

  static double ToMs(const Run& run) {
    // The adjusted time is in the run's own unit; dividing by the units per second gives seconds:
    // 25,000 us * 1e3 / 1e6 = 25 ms.
    return run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }

  std::map<std::string, Result> results_;
};

}  // namespace

bool CopyFile(const std::string& from, const std::string& to) {
  const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
  const int out = ::open(to.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  const auto block = std::make_unique<char[]>(kCopyBlock);
  bool ok = in >= 0 && out >= 0;
  ssize_t n = 0;
  while (ok && (n = ::read(in, block.get(), kCopyBlock)) > 0) {
    // A short write counts as a failure; it is not continued.
    ok = ::write(out, block.get(), static_cast<std::size_t>(n)) == n;
  }
  // n is 0 only at the end of the file; a negative n is a failed read.
  ok = ok && n == 0;
  // close can report a late write error, so its result counts; it stands before ok so that it runs
  // after a failure too.
  if (out >= 0) ok = ::close(out) == 0 && ok;
  if (in >= 0) ::close(in);
  return ok;
}

void AddCase(const std::string& name, const std::string& copyName, const std::string& output,
             std::uint64_t bytes, std::function<CaseBody()> prepare) {
  Cases().push_back(CaseInfo{name, copyName, bytes});
  benchmark::RegisterBenchmark(
      name.c_str(),
      [output, bytes, prepare](benchmark::State& state) { Measure(state, output, bytes, prepare); })
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->ComputeStatistics("max", Max);
}

void AddCopyCase(const std::string& name, const std::string& from, const std::string& output,
                 std::uint64_t bytes) {
  AddCase(name, "", output, bytes, [from, output] {
    return [from, output](benchmark::State& state) {
      if (!CopyFile(from, output)) state.SkipWithError("the copy failed");
    };
  });
}

int RunSideBySide(int argc, char** argv) {
  std::vector<std::string> defaults(std::begin(kDefaultFlags), std::end(kDefaultFlags));
  std::vector<char*> args{argv[0]};
  // args points into the strings of defaults, which must stay alive and unresized while args is
  // used.
  for (std::string& flag : defaults) args.push_back(flag.data());
  args.insert(args.end(), argv + 1, argv + argc);
  int count = static_cast<int>(args.size());
  // Initialize takes the flags it knows out of args and lowers count, so what remains after the
  // program name is unrecognized.
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
