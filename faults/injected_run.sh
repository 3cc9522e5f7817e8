#!/usr/bin/env bash
# Builds the program on the recording file system (build-faults/, -DZEM56_FAULT_INJECTION=ON)
# and runs the command-line jobs with each kind of file operation failing in turn
# (faults/injected_program_test.py): every run ends whole, and every kind is covered.
#
#   faults/injected_run.sh [unittest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build="$here/build-faults"
. "$here/scripts/build_folder.sh"
zem56_build_folder "$here" "$build"
cmake -S "$here" -B "$build" -G Ninja -DZEM56_FAULT_INJECTION=ON -DZEM56_BUILD_TESTS=OFF \
  -DZEM56_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zem56 -- --quiet
ZEM56_INJECTED_PROGRAM="$build/zem56" python3 "$here/faults/injected_program_test.py" "$@"
