#!/usr/bin/env bash
# Builds the program into build/zem56 and starts it on the bundled sample data set.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/scripts/require.sh"
zem56_require g++ cmake ninja gtest benchmark
cmake -S "$here" -B "$here/build" -G Ninja >/dev/null
cmake --build "$here/build" --target zem56
cd "$here/sample"
exec "$here/build/zem56"
