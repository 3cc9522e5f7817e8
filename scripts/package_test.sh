#!/usr/bin/env bash
# Makes the Debian package from a build folder, unpacks it into a scratch folder and checks
# what it holds: the program, the manual page, the library dependencies, and that the unpacked
# program says its version.
#
#   scripts/package_test.sh BUILD_FOLDER VERSION
set -euo pipefail
build=$1
version=$2
scratch=$(mktemp -d "${TMPDIR:-/tmp}/zem56-package-XXXXXX")
trap 'rm -rf "$scratch"' EXIT

fail() {
  echo "package test: $*" >&2
  exit 1
}

if ! cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1; then
  cat "$scratch/cpack.log" >&2
  fail "cpack -G DEB failed"
fi
packages=("$scratch"/out/*.deb)
[ ${#packages[@]} = 1 ] && [ -f "${packages[0]}" ] || fail "expected one .deb, found: ${packages[*]}"
deb=${packages[0]}
echo "made $(basename "$deb")"

[ "$(dpkg-deb -f "$deb" Package)" = zem56 ] || fail "package name: $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "version: $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
[[ "$depends" == *libc6* && "$depends" == *libstdc++6* ]] ||
  fail "the library dependencies are not filled in: Depends: $depends"
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "no description paragraph"

dpkg-deb -x "$deb" "$scratch/root"
for file in usr/bin/zem56 usr/share/man/man1/zem56.1 usr/share/doc/zem56/copyright; do
  [ -f "$scratch/root/$file" ] || fail "missing from the package: /$file"
done
[ -x "$scratch/root/usr/bin/zem56" ] || fail "/usr/bin/zem56 is not executable"

status=0
said=$("$scratch/root/usr/bin/zem56" --version </dev/null 2>&1) || status=$?
[ "$status" = 0 ] && [ "$said" = "zem56 $version" ] ||
  fail "the unpacked zem56 --version said '$said' with status $status, expected 'zem56 $version'"
echo "the unpacked program says: $said"
