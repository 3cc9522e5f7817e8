#!/usr/bin/env bash
# Makes the Debian package from a build folder, checks it with lintian (any error or warning
# fails), unpacks it into a scratch folder and checks what it holds: the program, the manual
# page, the changelog of this version, the copyright file, the shell completion, the sample
# data set, the library dependencies (none: the program is linked statically), and that the
# unpacked program says its version and reads the sample.
#
#   scripts/package_test.sh BUILD_FOLDER VERSION        (LINTIAN: the lintian to run)
set -euo pipefail
build=$1
version=$2
lintian=${LINTIAN:-lintian}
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
[ -n "$(dpkg-deb -f "$deb" Description | sed -n 2p)" ] || fail "no description paragraph"

# Info tags are shown, not counted; an overridden tag is overridden in the package itself,
# with the reason beside it.
command -v "$lintian" >/dev/null || fail "no lintian: install the Debian package 'lintian'"
echo "$ lintian --fail-on error,warning --display-info --tag-display-limit 0 $(basename "$deb")"
"$lintian" --fail-on error,warning --display-info --tag-display-limit 0 "$deb" ||
  fail "lintian found errors or warnings (above)"

dpkg-deb -x "$deb" "$scratch/root"
sample=usr/share/zem56/sample
for file in usr/bin/zem56 usr/share/man/man1/zem56.1.gz usr/share/doc/zem56/copyright \
  usr/share/doc/zem56/changelog.gz usr/share/bash-completion/completions/zem56 \
  "$sample/ZEM56.IDX" "$sample/zem56.asc"; do
  [ -f "$scratch/root/$file" ] || fail "missing from the package: /$file"
done
[ -x "$scratch/root/usr/bin/zem56" ] || fail "/usr/bin/zem56 is not executable"
# The program is linked statically and loads no library, so the package depends on none; a
# program that did would need them named (dpkg-shlibdeps does that).
depends=$(dpkg-deb -f "$deb" Depends)
libraries=$(readelf -d "$scratch/root/usr/bin/zem56" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')
if [ -n "$libraries" ]; then
  [[ "$depends" == *libc6* ]] ||
    fail "the program loads $(echo $libraries), but the package depends on: '$depends'"
else
  [ -z "$depends" ] || fail "the program loads no library, but the package depends on: $depends"
fi
gzip -dc "$scratch/root/usr/share/doc/zem56/changelog.gz" >"$scratch/changelog"
latest=$(dpkg-parsechangelog -l "$scratch/changelog" -S Version)
[ "$latest" = "$version" ] ||
  fail "the changelog's latest entry is of version $latest, not $version: add one for $version"

status=0
said=$("$scratch/root/usr/bin/zem56" --version </dev/null 2>&1) || status=$?
[ "$status" = 0 ] && [ "$said" = "zem56 $version" ] ||
  fail "the unpacked zem56 --version said '$said' with status $status, expected 'zem56 $version'"
echo "the unpacked program says: $said"
countries=$("$scratch/root/usr/bin/zem56" list countries -d "$scratch/root/$sample" | wc -l) ||
  fail "the unpacked program cannot list the countries of the sample in /$sample"
echo "the sample in /$sample holds $countries countries"
