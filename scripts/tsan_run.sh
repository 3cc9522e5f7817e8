#!/usr/bin/env bash
# Builds the tests with clang's ThreadSanitizer in build-tsan/ and runs those that run a job's
# lines on several threads: the piece pipeline's own, the jobs on threads against their own
# loop, the jobs under file faults, on the command line with signals, and against the screens'
# output. A data race, in the tests or in a program they start, fails the run and is shown.
#
#   scripts/tsan_run.sh [ctest arguments]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
. "$here/scripts/require.sh"
zem56_require tsan

build="$here/build-tsan"
. "$here/scripts/build_folder.sh"
zem56_build_folder "$here" "$build"
cmake -S "$here" -B "$build" -G Ninja -DZEM56_TSAN=ON -DZEM56_BUILD_BENCH=OFF >/dev/null
programs=(cli/cli_piece_pipeline_test cli/cli_threaded_jobs_test cli/cli_half_written_test
          cli/cli_command_line_test app/job_output_test faults/fault_injection_test)
cmake --build "$build" --target zem56 "${programs[@]##*/}" -- --quiet

# Their tests by name: the suites each program lists.
suites=()
for program in "${programs[@]}"; do
  while read -r suite; do
    suites+=("${suite%.}")
  done < <("$build/$program" --gtest_list_tests | grep -E '^[^ ].*\.$')
done
pattern="^($(IFS='|'; echo "${suites[*]}"))\\."

# Each report in a file of its own, so that a test that catches a program's standard error
# cannot hide it; the first report ends the process, which fails its test.
reports="$build/tsan-reports"
rm -rf "$reports"
mkdir -p "$reports"
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 log_path=$reports/report"
jobs=$(nproc 2>/dev/null || echo 2)
status=0
ctest --test-dir "$build" --output-on-failure --no-label-summary -j "$jobs" -R "$pattern" "$@" 2>&1 |
  python3 "$here/scripts/ctest_output.py" "$build" || status=$?
if compgen -G "$reports/report*" >/dev/null; then
  cat "$reports"/report*
  echo "tsan: ThreadSanitizer reported a data race (reports in $reports)" >&2
  exit 1
fi
exit "$status"
