#!/usr/bin/env bash
# The command-line jobs as whole processes, beside cat of the same file, on the largest data
# set the catalogue's tables hold (250 countries x 100 years x 50 variables, values of every
# width):
#
#   cat zem56.asc > FILE                                   the plain copy every ratio is to
#   zem56 subset -c all -y all -v all -o FILE
#   zem56 subset -c all -y all -v V1,V3.. -o FILE          (every other variable)
#   zem56 subset -c all -y all -v all --format csv -o FILE
#   zem56 convert zem56.asc -o FILE
#   zem56 convert --format csv zem56.asc -o FILE
#   zem56 list countries > FILE                            (start-up and the index alone)
#
# Each job runs with the threads the program picks on this machine (it says how many: at most
# the cores it may use, and no more than it finds worth having), and beside that with the
# threads limited by ZEM56_THREADS to each number of ZEM56_BENCH_THREADS (default: 1, the one
# thread of a machine with one core). With a number of gigabytes as third argument, a file of
# that size in the data line layout (the data file again and again) is converted, in the layout
# and as csv, beside cat of it too, in rounds of their own, also into a pipe (zem56 convert
# big.asc | cat > FILE beside cat big.asc | cat > FILE); and once more over an existing FILE,
# which some file systems make dearer (the old file's pages are freed while the new ones are
# filled).
#
# The commands take turns in every round. Before every run, cat's too, FILE is removed and the
# disk synced, so that no run pays for the file system's work of the one before; each process
# is waited for with a blocking wait. Reports the median wall time of each, its ratio to cat's,
# and the peak memory of the jobs on a small data set, the largest one and the big file, with
# every number of threads.
#
# ZEM56_BENCH_BESIDE=PROGRAM runs every zem56 command with PROGRAM too, in the same rounds
# (another build of the program, to compare two versions side by side); several programs are
# separated by colons.
#
# The conversions also run beside bench/plain_loop.cpp, a plain loop on one thread that converts
# the same file, compiled here with the flags of the release build.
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
thread_limits=${ZEM56_BENCH_THREADS:-1}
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

python3 - "$build/zem56" "$scratch" "$rounds" "$gigabytes" "$beside" "$thread_limits" \
  "$(sed -n 's/.*kMostThreads = \([0-9]*\).*/\1/p' "$here/cli/piece_pipeline.h")" <<'PY'
import os, statistics, subprocess, sys, time

zem56, scratch, rounds = sys.argv[1], sys.argv[2], int(sys.argv[3])
gigabytes = float(sys.argv[4])
beside = [program for program in sys.argv[5].split(":") if program]
limits = [int(n) for n in sys.argv[6].split()]
most_threads = sys.argv[7]
largest = os.path.join(scratch, "largest")
small = os.path.join(scratch, "small")
data = os.path.join(largest, "zem56.asc")
out = os.path.join(scratch, "out")

def environment(threads):
    env = dict(os.environ)
    env.pop("ZEM56_THREADS", None)
    if threads is not None:
        env["ZEM56_THREADS"] = str(threads)
    return env

def run(argv, stdout, env, fresh=True):
    """Wall time in ms of one whole process (with "pipe": of it and of cat, which takes its
    standard output through a pipe into FILE); a failure stops the run."""
    if fresh and os.path.exists(out):
        os.remove(out)
    os.sync()
    if stdout == "pipe":
        start = time.perf_counter_ns()
        reader = subprocess.Popen(["cat"], stdin=subprocess.PIPE, stdout=open(out, "wb"))
        status = subprocess.call(argv, cwd=largest, stdout=reader.stdin, env=env)
        reader.stdin.close()
        status = status or reader.wait()
        elapsed = (time.perf_counter_ns() - start) / 1e6
        if status != 0:
            sys.exit("cli_bench: %s | cat failed (%d)" % (" ".join(argv), status))
        return elapsed
    sink = open(out, "wb") if stdout == "out" else subprocess.DEVNULL
    start = time.perf_counter_ns()
    process = subprocess.Popen(argv, cwd=largest, stdout=sink, env=env)
    status = process.wait()  # waitpid without a timeout: a blocking wait
    elapsed = (time.perf_counter_ns() - start) / 1e6
    if sink is not subprocess.DEVNULL:
        sink.close()
    if status != 0:
        sys.exit("cli_bench: %s failed (%d)" % (" ".join(argv), status))
    return elapsed

def threads_used(program, threads):
    """The threads a job of the largest data set runs on: ZEM56_THREADS when set, else the cores
    the process may use, at most the program's own limit (kMostThreads in cli/piece_pipeline.h)."""
    if program != zem56:
        return "of that build"
    most = int(most_threads)
    return str(min(threads if threads is not None else len(os.sched_getaffinity(0)), most))

variables = subprocess.run([zem56, "list", "variables"], cwd=largest, check=True,
                           stdout=subprocess.PIPE, text=True).stdout.split()
every_other = ",".join(variables[::2])
JOBS = {
    "subset -c all -y all -v all -o FILE":
        ["subset", "-c", "all", "-y", "all", "-v", "all", "-o", out],
    "subset -v (every other) -o FILE":
        ["subset", "-c", "all", "-y", "all", "-v", every_other, "-o", out],
    "subset -v all --format csv -o FILE":
        ["subset", "-c", "all", "-y", "all", "-v", "all", "--format", "csv", "-o", out],
    "convert zem56.asc -o FILE": ["convert", "zem56.asc", "-o", out],
    "convert --format csv zem56.asc -o FILE": ["convert", "--format", "csv", "zem56.asc", "-o", out],
}

def settings(program):
    """The thread settings a program runs with: its own choice, then each limit."""
    tag = "" if program == zem56 else " [beside %d]" % (beside.index(program) + 1)
    chosen = [(None, "threads %s" % threads_used(program, None))]
    return tag, chosen + [(n, "ZEM56_THREADS=%d" % n) for n in limits]

def measure(commands, rounds, fresh=True):
    times = {name: [] for name in commands}
    for _ in range(rounds):
        for name, (argv, stdout, env) in commands.items():
            times[name].append(run(argv, stdout, env, fresh))
    return {name: statistics.median(values) for name, values in times.items()}

def report(medians, cat_name):
    cat = medians[cat_name]
    for name, median in medians.items():
        print("  %-72s %8.2f ms  %5.2f x cat  %5.3f of cat's throughput"
              % (name, median, median / cat, cat / median))

commands = {"cat zem56.asc > FILE": (["cat", "zem56.asc"], "out", environment(None))}
for program in [zem56] + beside:
    tag, chosen = settings(program)
    for threads, label in chosen:
        for name, argv in JOBS.items():
            commands["zem56 %s  (%s)%s" % (name, label, tag)] = ([program] + argv, None,
                                                               environment(threads))
    commands["zem56 list countries > FILE" + tag] = ([program, "list", "countries"], "out",
                                                     environment(None))
plain_loop = os.path.join(scratch, "plain_loop")
commands["plain loop zem56.asc FILE (one thread)"] = ([plain_loop, "zem56.asc", out], None,
                                                     environment(None))
for number, program in enumerate(beside, 1):
    print("[beside %d]: %s" % (number, program))
print("load average before: %.2f %.2f %.2f" % os.getloadavg())
medians = measure(commands, rounds)
print("data file: %d bytes; %d rounds, interleaved; FILE removed and the disk synced before every "
      "run; median wall time of the whole process" % (os.path.getsize(data), rounds))
report(medians, "cat zem56.asc > FILE")

big = os.path.join(largest, "big.asc")
if gigabytes > 0:
    block = open(data, "rb").read()
    with open(big, "wb") as f:
        for _ in range(int(gigabytes * 1e9 / len(block)) + 1):
            f.write(block)
    big_rounds = max(3, rounds // 8)
    for fresh in (True, False):
        commands = {"cat big.asc > FILE": (["cat", "big.asc"], "out", environment(None)),
                    "plain loop big.asc FILE (one thread)": ([plain_loop, "big.asc", out], None,
                                                            environment(None))}
        if fresh:
            # Through a pipe, which the program writes in whole lines.
            commands["cat big.asc | cat > FILE"] = (["cat", "big.asc"], "pipe", environment(None))
        for program in [zem56] + beside:
            tag, chosen = settings(program)
            for threads, label in chosen:
                for what, argv in (("convert big.asc -o FILE", ["convert", "big.asc"]),
                                   ("convert --format csv big.asc -o FILE",
                                    ["convert", "--format", "csv", "big.asc"])):
                    commands["zem56 %s  (%s)%s" % (what, label, tag)] = (
                        [program] + argv + ["-o", out], None, environment(threads))
                if fresh:
                    commands["zem56 convert big.asc | cat > FILE  (%s)%s" % (label, tag)] = (
                        [program, "convert", "big.asc"], "pipe", environment(threads))
        if not fresh:
            run(["cat", "big.asc"], "out", environment(None))  # a FILE to replace
        medians = measure(commands, big_rounds, fresh)
        print("big.asc: %d bytes; %d rounds, interleaved; %s" % (
            os.path.getsize(big), big_rounds,
            "FILE removed and the disk synced before every run" if fresh else
            "an existing FILE replaced (cat empties and refills it), the disk synced before "
            "every run"))
        report(medians, "cat big.asc > FILE")
        if fresh:
            print("  through a pipe, beside cat | cat:")
            report({name: median for name, median in medians.items() if "|" in name},
                   "cat big.asc | cat > FILE")
print("load average after: %.2f %.2f %.2f" % os.getloadavg())

# Peak memory through GNU time, which forks the job from its own small process: a fork from
# Python would count Python's memory as the job's.
if not os.access("/usr/bin/time", os.X_OK):
    print("  (peak memory not measured: /usr/bin/time, Debian package time, is not installed)")
    sys.exit(0)
inputs = [(small, "zem56.asc"), (largest, "zem56.asc")]
if os.path.exists(big):
    inputs.append((largest, "big.asc"))
for threads, label in settings(zem56)[1]:
    for name, argv in JOBS.items():
        peaks = []
        for folder, file in inputs:
            if argv[0] == "subset" and (file != "zem56.asc" or
                                        (folder == small and every_other in argv)):
                continue
            job = [a if a != "zem56.asc" else file for a in argv]
            done = subprocess.run(["/usr/bin/time", "-f", "%M", zem56] + job, cwd=folder,
                                  stderr=subprocess.PIPE, text=True, check=True,
                                  env=environment(threads))
            peaks.append("%d KiB on %d bytes" % (int(done.stderr.split()[-1]),
                                                  os.path.getsize(os.path.join(folder, file))))
        print("  peak memory of zem56 %s (%s): %s" % (name, label, ", ".join(peaks)))
if os.path.exists(big):
    os.remove(big)
PY
