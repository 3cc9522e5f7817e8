# The set-up of a fresh Debian machine: finds every Debian package a command needs that is
# not installed and installs them all in one go (apt-get update, then apt-get install -y):
# directly as root, through sudo when not root and sudo exists. Otherwise it stops with one
# line that names every missing package and the command that installs them.
#
# Sourced by run.sh, test.sh, .ci/run, fuzz/run.sh and scripts/tsan_run.sh:
#   zem56_require run|test|fuzz|tsan|ci

# What each command needs, as Debian package names.
zem56_packages() {
  local run="g++ cmake ninja-build"
  # GoogleTest, Google Benchmark, the end-to-end tests (tmux, python3), the manual page's
  # linter (groff), the Debian package's library dependencies (dpkg-shlibdeps, file) and its
  # check (lintian).
  local test="$run libgtest-dev libbenchmark-dev tmux python3 groff-base dpkg-dev file lintian"
  # The libFuzzer harnesses: clang and its run-time library of the same version.
  local fuzz="cmake ninja-build clang libclang-rt-14-dev"
  # The tests under ThreadSanitizer: clang and its run-time library of the same version.
  local tsan="$test clang libclang-rt-14-dev"
  # The layout check of the C++ sources: the clang-format whose layout is the tree's.
  local format="clang-format-14"
  case "$1" in
    run) echo "$run" ;;
    test) echo "$test" ;;
    fuzz) echo "$fuzz" ;;
    tsan) echo "$tsan" ;;
    ci) echo "$test clang libclang-rt-14-dev $format" ;;
    *) echo "zem56_require: unknown need '$1'" >&2; return 1 ;;
  esac
}

# The given packages that are not installed, separated by blanks.
zem56_missing_packages() {
  local installed=" " package status
  # One query for all of them; a package dpkg has never heard of is simply not listed.
  while read -r package status; do
    [ "$status" = installed ] && installed+="$package "
  done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "$@" 2>/dev/null)
  local missing=()
  for package in "$@"; do
    [[ "$installed" == *" $package "* ]] || missing+=("$package")
  done
  echo "${missing[*]}"
}

zem56_require() {
  local packages
  packages=$(zem56_packages "$1") || exit 1
  if ! command -v dpkg-query >/dev/null 2>&1; then
    echo "zem56: not a Debian system (no dpkg-query); make sure these are installed: $packages" >&2
    return 0
  fi
  local missing
  # shellcheck disable=SC2086  # the lists are blank-separated on purpose
  missing=$(zem56_missing_packages $packages)
  [ -z "$missing" ] && return 0

  local as_root=()
  if [ "$(id -u)" != 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "zem56: missing Debian packages: $missing; install them as root with:" \
        "apt-get update && apt-get install -y $missing" >&2
      exit 1
    fi
    as_root=(sudo)
  fi
  echo "zem56: installing the missing Debian packages: $missing" >&2
  # shellcheck disable=SC2086
  if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq ||
     ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $missing; then
    echo "zem56: could not install the Debian packages: $missing" >&2
    exit 1
  fi
  # shellcheck disable=SC2086
  missing=$(zem56_missing_packages $missing)
  if [ -n "$missing" ]; then
    echo "zem56: still missing after apt-get install: $missing" >&2
    exit 1
  fi
}
