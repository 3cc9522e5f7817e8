#!/usr/bin/env bash
# Builds everything and runs every test: unit, screen and end-to-end (tmux) tests. On success
# the last line is ctest's summary; a failed test shows its whole output.
#
#   ZEM56_SANITIZE=1   build and test under AddressSanitizer and UndefinedBehaviorSanitizer
#                      (in build-asan/ instead of build/)
#   ZEM56_WERROR=1     treat compiler warnings as errors
#   any arguments      passed on to ctest (for example -R Extraction, or -E package)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/require.sh"
zem56_require test

build="$here/build"
options=(-DZEM56_WERROR="${ZEM56_WERROR:-OFF}")
if [ "${ZEM56_SANITIZE:-0}" = 1 ]; then
  build="$here/build-asan"
  options+=(-DZEM56_SANITIZE=ON -DZEM56_BUILD_BENCH=OFF)
fi
. "$here/scripts/build_folder.sh"
zem56_build_folder "$here" "$build"
cmake -S "$here" -B "$build" -G Ninja "${options[@]}" >/dev/null
# Only the compiler's own words (warnings, errors), no progress lines.
cmake --build "$build" -- --quiet
jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure --no-label-summary -j "$jobs" "$@" 2>&1 |
  python3 "$here/scripts/ctest_output.py" "$build"
