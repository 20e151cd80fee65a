#!/usr/bin/env bash
# Builds the release a crew downloads, from fresh build folders of its own
# (out/release-build, never the developer's build/):
#
#   out/release/lapwatch-<version>/
#     64-bit/  32-bit/   lapwatch.exe, lapwatch-large.exe, lapwatch-report.exe and
#                        the five sounds, so that either folder runs on its own
#     LIESMICH.txt       the crew's quick guide
#     SHA256SUMS         sha256sum of every other file
#   out/release/lapwatch-<version>.zip   the folder above
#
# The version is the one of ui/res/version.h. Two runs on the same commit give
# the same bytes (scripts/test-reproducible.sh checks it); the zip's times are
# SOURCE_DATE_EPOCH, else the commit's time.
#
#   scripts/release.sh                 the whole release
#   scripts/release.sh --only 64 lapwatch
#                                      one program of one architecture, built into
#                                      out/release-build/win64 (for the quick check)
#   scripts/release.sh --version       prints the version
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

version() {
  sed -n 's/^#define LAPWATCH_VERSION_\(MAJOR\|MINOR\|PATCH\|BUILD\) \+\([0-9]\+\)$/\2/p' \
    ui/res/version.h | paste -sd.
}

source_date_epoch() {
  if [ -n "${SOURCE_DATE_EPOCH:-}" ]; then
    echo "$SOURCE_DATE_EPOCH"
  else
    git -C "$root" log -1 --format=%ct 2>/dev/null || echo 315532800
  fi
}

toolchain_of() {
  case $1 in
    64) echo cmake/mingw-w64-x86_64.cmake ;;
    32) echo cmake/mingw-w64-i686.cmake ;;
  esac
}

# build_programs <64|32> <target>...: a fresh tree in out/release-build/win<bits>;
# the programs are stripped, since a crew has no use for symbols.
build_programs() {
  local bits=$1 dir=out/release-build/win$1
  shift
  rm -rf "$dir"
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$(toolchain_of "$bits")" -DCMAKE_EXE_LINKER_FLAGS=-s >/dev/null
  cmake --build "$dir" -j2 --target "$@"
}

# assemble <folder>: the programs, sounds, guide and checksums.
assemble() {
  local folder=$1 bits
  rm -rf "$folder"
  for bits in 64 32; do
    mkdir -p "$folder/$bits-bit"
    cp out/release-build/win$bits/ui/lapwatch.exe out/release-build/win$bits/ui/lapwatch-large.exe \
      out/release-build/win$bits/lapwatch-report.exe "$folder/$bits-bit/"
    bash scripts/make-sounds.sh "$folder/$bits-bit"
  done
  cp release/LIESMICH.txt "$folder/"
  (cd "$folder" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort |
    xargs -d '\n' sha256sum > SHA256SUMS)
}

case ${1:-} in
  --version)
    version
    exit 0
    ;;
  --only)
    [ $# -eq 3 ] || { echo "usage: $0 [--only <64|32> <target> | --version]" >&2; exit 2; }
    build_programs "$2" "$3"
    exit 0
    ;;
esac

name=lapwatch-$(version)
build_programs 64 lapwatch lapwatch-large lapwatch-report
build_programs 32 lapwatch lapwatch-large lapwatch-report
mkdir -p out/release
assemble "out/release/$name"
rm -f "out/release/$name.zip"
SOURCE_DATE_EPOCH=$(source_date_epoch) python3 scripts/zip-release.py "out/release/$name" \
  "out/release/$name.zip"
echo "release: out/release/$name/ and out/release/$name.zip"
