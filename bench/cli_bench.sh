#!/usr/bin/env bash
# The command-line jobs as whole processes, beside cat of the same file, on the largest data
# set the catalogue's tables hold (250 countries x 100 years x 50 variables):
#
#   zem56 subset -c all -y all -v all -o FILE     beside   cat zem56.asc > FILE
#   zem56 subset -c all -y all -v all --format csv -o FILE
#                                                 beside   cat zem56.asc > FILE
#   zem56 convert zem56.asc -o FILE               beside   cat zem56.asc > FILE
#   zem56 list countries > FILE                   (start-up and the index alone)
#
# The commands take turns in every round; each writes a fresh FILE, the old one removed
# before the clock starts. Reports the median wall time of each, its ratio to cat's, and the
# peak memory of the jobs on this data set and on a small one, which should be the same.
#
#   bench/cli_bench.sh [BUILD_DIR [ROUNDS]]      (defaults: build, 41)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
rounds=${2:-41}
for tool in "$build/zem56" "$build/tools/make_dataset"; do
  [ -x "$tool" ] || { echo "cli_bench: $tool is not built; run ./test.sh or cmake --build $build" >&2; exit 1; }
done
command -v python3 >/dev/null || { echo "cli_bench: needs python3" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/largest" "$scratch/small"
"$build/tools/make_dataset" "$scratch/largest" largest
"$build/tools/make_dataset" "$scratch/small" 5 5 5 1990

python3 - "$build/zem56" "$scratch" "$rounds" <<'PY'
import os, statistics, subprocess, sys, time

zem56, scratch, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
largest = os.path.join(scratch, "largest")
data = os.path.join(largest, "zem56.asc")
out = os.path.join(scratch, "out")

def run(argv, stdout=None):
    """Wall time in ms of one whole process; a failure stops the run."""
    if os.path.exists(out):
        os.remove(out)
    sink = open(out, "wb") if stdout == "out" else subprocess.DEVNULL
    start = time.perf_counter_ns()
    status = subprocess.call(argv, cwd=largest, stdout=sink)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if sink is not subprocess.DEVNULL:
        sink.close()
    if status != 0:
        sys.exit("cli_bench: %s failed (%d)" % (" ".join(argv), status))
    return elapsed

commands = {
    "zem56 subset -c all -y all -v all -o FILE": ([zem56, "subset", "-c", "all", "-y", "all", "-v", "all", "-o", out], None),
    "zem56 subset -c all -y all -v all --format csv -o FILE": ([zem56, "subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv", "-o", out], None),
    "zem56 convert zem56.asc -o FILE": ([zem56, "convert", "zem56.asc", "-o", out], None),
    "cat zem56.asc > FILE": (["cat", "zem56.asc"], "out"),
    # Start-up with the index read, and nothing more.
    "zem56 list countries > FILE": ([zem56, "list", "countries"], "out"),
}
times = {name: [] for name in commands}
for _ in range(rounds):
    for name, (argv, stdout) in commands.items():
        times[name].append(run(argv, stdout))

print("data file: %d bytes; %d rounds, interleaved; median wall time of the whole process"
      % (os.path.getsize(data), rounds))
cat = statistics.median(times["cat zem56.asc > FILE"])
for name in commands:
    median = statistics.median(times[name])
    print("  %-56s %7.1f ms  %5.2f x cat" % (name, median, median / cat))

# Peak memory through GNU time, which forks the job from its own small process: a fork from
# Python would count Python's memory as the job's.
if not os.access("/usr/bin/time", os.X_OK):
    print("  (peak memory not measured: /usr/bin/time, Debian package time, is not installed)")
    sys.exit(0)
small = os.path.join(scratch, "small")
for job in (["subset", "-c", "all", "-y", "all", "-v", "all"],
            ["subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv"],
            ["convert", "zem56.asc"]):
    peak = {}
    for folder in (small, largest):
        done = subprocess.run(["/usr/bin/time", "-f", "%M", zem56] + job + ["-o", out], cwd=folder,
                              stderr=subprocess.PIPE, text=True, check=True)
        peak[folder] = int(done.stderr.split()[-1])
    print("  peak memory of zem56 %s: %d KiB on a %d-byte data file, %d KiB on %d bytes"
          % (job[0] + (" --format csv" if "--format" in job else ""), peak[small], os.path.getsize(os.path.join(small, "zem56.asc")),
             peak[largest], os.path.getsize(data)))
PY
