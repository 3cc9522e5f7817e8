// Measuring each case beside a plain copy of the same file, in one run.
//
// Every case is timed in wall time and writes a fresh output file each iteration: the file of
// the iteration before is removed while the clock is stopped, so neither a case nor its copy
// pays for truncating a file it has just written (which on ext4 flushes it). Repetitions run
// interleaved in random order, so a slow spell of the machine falls on every case alike. At
// the end a summary sets each case's median beside its copy's median as a ratio of
// throughputs, with the case's peak resident memory.
#ifndef ZEM56_BENCH_SIDE_BY_SIDE_H_
#define ZEM56_BENCH_SIDE_BY_SIDE_H_

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <string>

// Copies from to to with read() and write() of 64 KiB blocks; false when a call failed.
bool CopyFile(const std::string& from, const std::string& to);

// What one iteration of a case does.
using CaseBody = std::function<void(benchmark::State&)>;

// Registers a case: prepare runs before each repetition, outside the timing, and gives the
// body that runs once per iteration, writing output, which does not exist when the body
// starts. bytes are counted as processed per iteration. copyName is the copy case of the same
// file that the summary sets the case beside; empty for a copy itself.
void AddCase(const std::string& name, const std::string& copyName, const std::string& output,
             std::uint64_t bytes, std::function<CaseBody()> prepare);

// A plain copy of from to output, as a case of its own.
void AddCopyCase(const std::string& name, const std::string& from, const std::string& output,
                 std::uint64_t bytes);

// Initialises the library with the defaults --benchmark_repetitions=10,
// --benchmark_enable_random_interleaving=true and --benchmark_display_aggregates_only=true put
// in front of the command line's own flags (which override them), runs the registered cases
// (or those the command line filters) and prints the summary. Gives back main's exit status.
int RunSideBySide(int argc, char** argv);

#endif  // ZEM56_BENCH_SIDE_BY_SIDE_H_
