# Checks that the Debian packages the build needs are installed, and names the first one
# that is missing in one line. Sourced by run.sh and test.sh with the list of needs.
zem56_require() {
  local need
  for need in "$@"; do
    case "$need" in
      g++) command -v g++ >/dev/null 2>&1 || zem56_missing g++ ;;
      cmake) command -v cmake >/dev/null 2>&1 || zem56_missing cmake ;;
      ninja) command -v ninja >/dev/null 2>&1 || zem56_missing ninja-build ;;
      tmux) command -v tmux >/dev/null 2>&1 || zem56_missing tmux ;;
      python3) command -v python3 >/dev/null 2>&1 || zem56_missing python3 ;;
      gtest) [ -f /usr/include/gtest/gtest.h ] || zem56_missing libgtest-dev ;;
      benchmark) [ -f /usr/include/benchmark/benchmark.h ] || zem56_missing libbenchmark-dev ;;
    esac
  done
}

zem56_missing() {
  echo "zem56: missing Debian package '$1': install it with: sudo apt-get install $1" >&2
  exit 1
}
