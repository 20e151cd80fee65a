#!/usr/bin/env bash
# Runs the window tests under Wine in a virtual display: the dialog layer's own
# test, then the test driver, which operates lapwatch.exe and lapwatch-large.exe,
# each in fresh working folders, and checks what their windows show and what
# they write (with a GPS receiver played on COM7 by tests/wine/gps-feeder.py).
#
#   scripts/test-windows.sh <windows-build-dir>
#
# Ends with "N passed, N failed" over all of them; exits non-zero on any failure.
set -euo pipefail

usage() {
  echo "usage: $0 <windows-build-dir>" >&2
  exit 2
}

build_dir=${1:-}
[ -d "$build_dir" ] || usage
root=$(cd "$(dirname "$0")/.." && pwd)

# The first file of that name in the build tree, wherever the build puts it.
built() {
  find "$build_dir" -name "$1" -type f -print -quit
}

driver=$(built lapwatch-uidriver.exe)
[ -n "$driver" ] || { echo "no lapwatch-uidriver.exe under $build_dir" >&2; exit 1; }

# The programs start with their sound files, as from the release: without
# them they name the missing files in a box that no check expects.
add_sounds() {
  local folder=$1
  bash "$root/scripts/make-sounds.sh" "$folder" </dev/null >/dev/null 2>&1 ||
    { echo "test-windows: cannot make the sound files (make-sounds.sh failed)" >&2; exit 1; }
}

source "$root/scripts/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-uitest.XXXXXX")
trap 'wineserver -k >/dev/null 2>&1; rm -rf "$work"; wine_env_cleanup' EXIT

# While a pseudo-terminal that went away is still open (the GPS test unplugs
# its receiver), the Wine server dumps its objects to its standard error: a
# server of our own writes them to a file instead of between the results.
wineserver -w
wineserver -p 2>"$work/wineserver.log" </dev/null
# The GPS test's receiver (tests/wine/GpsFeeder.h).
LAPWATCH_GPS_FEEDER=$(winepath -w "$root/tests/wine/gps-feeder.py")
export LAPWATCH_GPS_FEEDER

passed=0
failed=0

# Adds a driver run's closing line to the totals. A run that ended without
# that line, or with a failing status that the line does not account for, failed.
count_results() {
  local variant=$1 output=$2 status=$3 summary run_failed
  summary=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$output" | tail -n1 || true)
  if [ -z "$summary" ]; then
    echo "FAIL $variant: the driver ended without its closing line (status $status)"
    failed=$((failed + 1))
    return
  fi
  run_failed=$(echo "$summary" | cut -d' ' -f3)
  passed=$((passed + $(echo "$summary" | cut -d' ' -f1)))
  failed=$((failed + run_failed))
  if [ "$status" -ne 0 ] && [ "$run_failed" -eq 0 ]; then
    echo "FAIL $variant: the driver ended with status $status"
    failed=$((failed + 1))
  fi
}

# run_driver <standard|large> <program.exe>
run_driver() {
  local variant=$1 exe folder="$work/$1" status=0
  exe=$(built "$2")
  if [ -z "$exe" ]; then
    echo "FAIL $variant: no $2 under $build_dir"
    failed=$((failed + 1))
    return
  fi
  mkdir -p "$folder"
  add_sounds "$folder"
  echo "== $variant: $exe"
  timeout 600 wine "$driver" "$variant" "$(winepath -w "$exe")" "$(winepath -w "$folder")" \
    </dev/null 2>&1 | tr -d '\r' | tee "$work/$variant.out" || status=$?
  count_results "$variant" "$work/$variant.out" "$status"
}

# Our dialog layer on its own (lapwatch-dialogtest.exe).
run_dialog_test() {
  local exe status=0
  exe=$(built lapwatch-dialogtest.exe)
  if [ -z "$exe" ]; then
    echo "FAIL dialog layer: no lapwatch-dialogtest.exe under $build_dir"
    failed=$((failed + 1))
    return
  fi
  echo "== dialog layer: $exe"
  timeout 120 wine "$exe" </dev/null 2>&1 | tr -d '\r' | tee "$work/dialog.out" || status=$?
  count_results "dialog layer" "$work/dialog.out" "$status"
}

run_dialog_test
run_driver standard lapwatch.exe
run_driver large lapwatch-large.exe

echo "== all window tests"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
