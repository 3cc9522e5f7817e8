#!/usr/bin/env bash
# Builds the libFuzzer harnesses with clang in build-fuzz/ and runs each one for a bounded
# time on its committed seeds, as many side by side as the machine has cores; fails when any of them finds a crash, a sanitizer report or
# a failed property check.
#
#   fuzz/run.sh [seconds per target] [target ...]    default: 20 seconds, every target
#
# New inputs the fuzzer finds go to build-fuzz/corpus/<target>/ (the committed seeds in
# fuzz/corpus/<target>/ are only read), an input that fails to build-fuzz/crashes/.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-20}
[ $# -gt 0 ] && shift

. "$here/scripts/require.sh"
zem56_require fuzz
if ! ls "$(clang++ -print-resource-dir)"/lib/linux/libclang_rt.fuzzer*.a >/dev/null 2>&1; then
  echo "zem56: missing libFuzzer: install the libclang-rt-N-dev package of the installed" \
    "clang's version N" >&2
  exit 1
fi

build="$here/build-fuzz"
. "$here/scripts/build_folder.sh"
zem56_build_folder "$here" "$build"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DZEM56_FUZZ=ON \
  -DZEM56_BUILD_TESTS=OFF -DZEM56_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzzers

if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in "$here"/fuzz/*_fuzz.cpp; do
    targets+=("$(basename "$source" .cpp)")
  done
fi

mkdir -p "$build/crashes"
# One target a core: each runs alone in its process for the same time, so running them side
# by side changes what each one does only through the core it gets.
cores=$(nproc 2>/dev/null || echo 2)
fuzz_one() {
  local target=$1 work="$build/corpus/$1" log="$build/$1.log"
  mkdir -p "$work"
  local seeds=()
  [ -d "$here/fuzz/corpus/$target" ] && seeds=("$here/fuzz/corpus/$target")
  if "$build/fuzz/$target" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$build/crashes/$target-" "$work" "${seeds[@]}" >"$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    echo "$target: ok, ${runs:-?} runs in ${seconds} s" >"$build/$target.result"
  else
    {
      echo "$target: FAILED (log: $log)"
      grep -E 'ERROR|check failed|SUMMARY|Test unit written' "$log" | head -n 8 || true
    } >"$build/$target.result"
    return 1
  fi
}
running=0
for target in "${targets[@]}"; do
  rm -f "$build/$target.result"
  if [ "$running" -ge "$cores" ]; then
    wait -n || true
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
wait || true

failed=()
for target in "${targets[@]}"; do
  cat "$build/$target.result" 2>/dev/null || echo "$target: FAILED (no result)"
  grep -q ': ok,' "$build/$target.result" 2>/dev/null || failed+=("$target")
done

echo "fuzz: $(( ${#targets[@]} - ${#failed[@]} )) passed, ${#failed[@]} failed"
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing found problems in: ${failed[*]}" >&2
  exit 1
fi
