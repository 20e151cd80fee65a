#!/usr/bin/env bash
# Builds the core and its unit tests with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer, runs the tests, then runs each fuzz target
# briefly from the corpus kept in the tree.
#
#   scripts/test-sanitized.sh [seconds per fuzz target, default 30]
set -euo pipefail
cd "$(dirname "$0")/.."

fuzz_seconds=${1:-30}
build=build/sanitized

CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLAPWATCH_SANITIZE=ON >/dev/null
cmake --build "$build" -j2
ctest --test-dir "$build" --output-on-failure -j2

# New inputs go to a scratch folder; the tree's corpus is only read.
scratch=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
# The targets work in folders of their own, so the corpus is given by its full path.
for corpus_and_target in ini:IniFileFuzz replay:ReplayFuzz journal:JournalFuzz log:LogReaderFuzz nmea:NmeaFuzz trace:TraceFuzz; do
  target=${corpus_and_target#*:}
  corpus=$PWD/tests/fuzz/corpus/${corpus_and_target%%:*}
  mkdir -p "$scratch/$target"
  echo "== fuzzing $target for ${fuzz_seconds}s"
  "$PWD/$build/tests/fuzz/$target" -max_total_time="$fuzz_seconds" -timeout=10 -print_final_stats=0 \
    "$scratch/$target" "$corpus" 2>&1 | tail -n 20
done
