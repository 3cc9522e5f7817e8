#!/usr/bin/env bash
# Builds only the program (no tests, no benchmarks) in build/run/ and starts it on a fresh copy
# of the bundled sample data set in build/try/, where every file it writes lands.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/require.sh"
zem56_require run

build="$here/build/run"
try="$here/build/try"
cmake -S "$here" -B "$build" -G Ninja -DZEM56_BUILD_TESTS=OFF -DZEM56_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zem56 -- --quiet
mkdir -p "$try"
cp "$here/sample/ZEM56.IDX" "$here/sample/zem56.asc" "$try/"
echo "zem56: running on a fresh copy of the sample data set in $try/; the files you write go there."
cd "$try"
status=0
"$build/zem56" || status=$?
echo "zem56: the files you wrote are in $try/"
exit "$status"
