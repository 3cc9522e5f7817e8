#!/usr/bin/env bash
# Builds only the program (no tests, no benchmarks) in build/run/ and starts it on a fresh copy
# of the bundled sample data set in build/try/, where every file it writes lands. The
# full-screen program needs a terminal: without one, the script says so before it builds, and
# the program then ends at once with its own message and status.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

not_terminal=()
[ -t 0 ] || not_terminal+=("standard input")
[ -t 1 ] || not_terminal+=("standard output")
if [ ${#not_terminal[@]} -gt 0 ]; then
  what=${not_terminal[0]}${not_terminal[1]:+ and ${not_terminal[1]#standard }}
  verb=is
  [ ${#not_terminal[@]} = 2 ] && verb=are
  echo "zem56: $what $verb not a terminal, which the full-screen program needs: it will stop" \
    "at once (the command-line jobs need none: $here/build/run/zem56 --help)" >&2
fi

. "$here/scripts/require.sh"
zem56_require run
. "$here/scripts/build_folder.sh"

build="$here/build/run"
try="$here/build/try"
zem56_build_folder "$here" "$build"
cmake -S "$here" -B "$build" -G Ninja -DZEM56_BUILD_TESTS=OFF -DZEM56_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --target zem56 -- --quiet
mkdir -p "$try"
cp "$here/sample/ZEM56.IDX" "$here/sample/zem56.asc" "$try/"
cd "$try"
if [ ${#not_terminal[@]} -gt 0 ]; then
  exec "$build/zem56"
fi
echo "zem56: running on a fresh copy of the sample data set in $try/; the files you write go there."
status=0
"$build/zem56" || status=$?
echo "zem56: the files you wrote are in $try/"
exit "$status"
