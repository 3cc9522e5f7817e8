#!/usr/bin/env bash
# The command-line jobs as whole processes, beside cat of the same file, on the largest data
# set the catalogue's tables hold (250 countries x 100 years x 50 variables):
#
#   zem56 subset -c all -y all -v all -o FILE     beside   cat zem56.asc > FILE
#   zem56 subset -c all -y all -v V1,V3.. -o FILE (every other variable)
#   zem56 subset -c all -y all -v all --format csv -o FILE
#   zem56 convert zem56.asc -o FILE               beside   cat zem56.asc > FILE
#   zem56 list countries > FILE                   (start-up and the index alone)
#
# One 60 Hz frame is 16.7 ms: each job on this data set should take less. With a number of
# gigabytes as third argument, a file of that size in the data line layout (the data file
# again and again) is converted beside cat of it too, in rounds of their own, also into a
# pipe (zem56 convert big.asc | cat > FILE beside cat big.asc | cat > FILE).
#
# The commands take turns in every round; each writes a fresh FILE, the old one removed
# before the clock starts. Reports the median wall time of each, its ratio to cat's, and the
# peak memory of the jobs on this data set and on a small one, which should be the same.
# ZEM56_BENCH_BESIDE=PROGRAM runs every zem56 command with PROGRAM too, in the same rounds
# (another build of the program, to compare two versions side by side); several programs are
# separated by colons.
#
# The conversions also run beside bench/plain_loop.cpp, the plain loop the conversion is to keep
# up with, compiled here with the flags of the release build.
#
# The build timed is the one users install, the release build of README's Install (-O3), made
# by default in build/release; build/, which the tests use, is RelWithDebInfo (-O2 -g).
#
#   bench/cli_bench.sh [BUILD_DIR [ROUNDS [GIGABYTES]]]  (defaults: build/release, 41, none)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build/release}" && pwd)
rounds=${2:-41}
gigabytes=${3:-0}
beside=${ZEM56_BENCH_BESIDE:-}
for tool in "$build/zem56" "$build/tools/make_dataset"; do
  [ -x "$tool" ] || { echo "cli_bench: $tool is not built; build it as README's Install says, or cmake --build $build" >&2; exit 1; }
done
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" 2>/dev/null ||
  echo "cli_bench: note: $build is not a release build; the program users install is" >&2
command -v python3 >/dev/null || { echo "cli_bench: needs python3" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/largest" "$scratch/small"
"$build/tools/make_dataset" "$scratch/largest" largest
"$build/tools/make_dataset" "$scratch/small" 5 5 5 1990
${CXX:-c++} -std=c++17 -O3 -DNDEBUG -o "$scratch/plain_loop" "$here/bench/plain_loop.cpp"

python3 - "$build/zem56" "$scratch" "$rounds" "$gigabytes" "$beside" <<'PY'
import os, statistics, subprocess, sys, time

zem56, scratch, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
gigabytes = float(sys.argv[4])
beside = [program for program in sys.argv[5].split(":") if program]
largest = os.path.join(scratch, "largest")
data = os.path.join(largest, "zem56.asc")
out = os.path.join(scratch, "out")

def run(argv, stdout=None):
    """Wall time in ms of one whole process (with "pipe": of it and of cat, which takes its
    standard output through a pipe into FILE); a failure stops the run."""
    if os.path.exists(out):
        os.remove(out)
    if stdout == "pipe":
        start = time.perf_counter_ns()
        reader = subprocess.Popen(["cat"], stdin=subprocess.PIPE, stdout=open(out, "wb"))
        status = subprocess.call(argv, cwd=largest, stdout=reader.stdin)
        reader.stdin.close()
        status = status or reader.wait()
        elapsed = (time.perf_counter_ns() - start) / 1e6
        if status != 0:
            sys.exit("cli_bench: %s | cat failed (%d)" % (" ".join(argv), status))
        return elapsed
    sink = open(out, "wb") if stdout == "out" else subprocess.DEVNULL
    start = time.perf_counter_ns()
    status = subprocess.call(argv, cwd=largest, stdout=sink)
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if sink is not subprocess.DEVNULL:
        sink.close()
    if status != 0:
        sys.exit("cli_bench: %s failed (%d)" % (" ".join(argv), status))
    return elapsed

variables = subprocess.run([zem56, "list", "variables"], cwd=largest, check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
every_other = ",".join(variables[::2])

def zem56_commands(program, tag=""):
    commands = {
        "zem56 subset -c all -y all -v all -o FILE" + tag:
            ([program, "subset", "-c", "all", "-y", "all", "-v", "all", "-o", out], None),
        "zem56 subset -v (every other) -o FILE" + tag:
            ([program, "subset", "-c", "all", "-y", "all", "-v", every_other, "-o", out], None),
        "zem56 subset -c all -y all -v all --format csv -o FILE" + tag:
            ([program, "subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv", "-o",
              out], None),
        "zem56 convert zem56.asc -o FILE" + tag:
            ([program, "convert", "zem56.asc", "-o", out], None),
        # Start-up with the index read, and nothing more.
        "zem56 list countries > FILE" + tag: ([program, "list", "countries"], "out"),
    }
    # An older build beside this one may not write tables yet.
    usage = subprocess.run([program, "subset", "--help"], stdout=subprocess.PIPE,
                           stderr=subprocess.STDOUT, text=True).stdout
    if "--format" not in usage:
        del commands["zem56 subset -c all -y all -v all --format csv -o FILE" + tag]
    return commands

def measure(commands, rounds):
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, (argv, stdout) in commands.items():
            times[name].append(run(argv, stdout))
    return {name: statistics.median(values) for name, values in times.items()}

def report(medians, cat_name):
    cat = medians[cat_name]
    for name, median in medians.items():
        print("  %-52s %8.1f ms  %5.2f x cat  %5.3f of cat's throughput"
              % (name, median, median / cat, cat / median))

plain_loop = os.path.join(scratch, "plain_loop")
commands = {"cat zem56.asc > FILE": (["cat", "zem56.asc"], "out")}
commands.update(zem56_commands(zem56))
commands["plain loop zem56.asc FILE"] = ([plain_loop, "zem56.asc", out], None)
for other in beside:
    commands.update(zem56_commands(other, " [%s]" % other))
print("load average before: %.2f %.2f %.2f" % os.getloadavg())
medians = measure(commands, rounds)
print("data file: %d bytes; %d rounds, interleaved; median wall time of the whole process"
      % (os.path.getsize(data), rounds))
report(medians, "cat zem56.asc > FILE")

if gigabytes > 0:
    big = os.path.join(largest, "big.asc")
    block = open(data, "rb").read()
    with open(big, "wb") as f:
        for _ in range(int(gigabytes * 1e9 / len(block)) + 1):
            f.write(block)
    commands = {"cat big.asc > FILE": (["cat", "big.asc"], "out"),
                "zem56 convert big.asc -o FILE": ([zem56, "convert", "big.asc", "-o", out], None),
                "plain loop big.asc FILE": ([plain_loop, "big.asc", out], None),
                # Through a pipe, which the program writes in whole lines.
                "cat big.asc | cat > FILE": (["cat", "big.asc"], "pipe"),
                "zem56 convert big.asc | cat > FILE": ([zem56, "convert", "big.asc"], "pipe")}
    for other in beside:
        commands["zem56 convert big.asc -o FILE [%s]" % other] = (
            [other, "convert", "big.asc", "-o", out], None)
        commands["zem56 convert big.asc | cat > FILE [%s]" % other] = (
            [other, "convert", "big.asc"], "pipe")
    big_rounds = max(3, rounds // 4)
    medians = measure(commands, big_rounds)
    print("big.asc: %d bytes; %d rounds, interleaved" % (os.path.getsize(big), big_rounds))
    report(medians, "cat big.asc > FILE")
    print("  through a pipe, beside cat | cat:")
    report({name: median for name, median in medians.items() if "|" in name},
           "cat big.asc | cat > FILE")
    os.remove(big)
print("load average after: %.2f %.2f %.2f" % os.getloadavg())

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
