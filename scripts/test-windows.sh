#!/usr/bin/env bash
# Runs the window tests under Wine in a virtual display: the dialog layer's own
# test, then the test driver, which operates lapwatch.exe and lapwatch-large.exe,
# each in fresh working folders, and checks what their windows show and what
# they write (with a GPS receiver played on COM7 by tests/wine/gps-feeder.py).
#
#   scripts/test-windows.sh <windows-build-dir>
#   LAPWATCH_UITEST_CHECK=gps-trial scripts/test-windows.sh <windows-build-dir>
#     runs that one check of both programs (and the dialog layer's test);
#     LAPWATCH_UITEST_CHECK=resume runs the resume scenarios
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
feeder_pid=
trap '[ -z "$feeder_pid" ] || kill "$feeder_pid" 2>/dev/null; wineserver -k >/dev/null 2>&1; rm -rf "$work"; wine_env_cleanup' EXIT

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

# A receiver on COM8 for the Prognose window's check, in <folder>/prognose-feed:
# a short synthetic drive (three laps of 500 m at 10 Hz) with its line and
# crossings, a press 3 s before the first crossing, what the replay tool
# prints for that drive and press, and the feeder, which waits for the
# check's "start" in the file control. Nothing is prepared when a tool is
# missing: the check then fails for want of it.
start_prognose_feed() {
  local feed=$1/prognose-feed drive_tool replay
  drive_tool=$(built lapwatch-synthetic-drive.exe)
  replay=$(built lapwatch-replay.exe)
  [ -n "$drive_tool" ] && [ -n "$replay" ] || return 0
  # Both run in the feed's folder, where the build's relative paths do not lead.
  drive_tool=$(realpath "$drive_tool")
  replay=$(realpath "$replay")
  mkdir -p "$feed"
  (cd "$feed" && wine "$drive_tool" --track 500 --laps 3 --hz 10 --line 100 >drive.nmea 2>truth.raw) </dev/null ||
    return 0
  tr -d '\r' <"$feed/truth.raw" | grep -E '^(line=|crossing )' >"$feed/truth.txt" || true
  awk '/^crossing / { printf "%d\n", ($2 - 3) * 1000; exit }' "$feed/truth.txt" >"$feed/keys.txt"
  printf '[init]\r\nlogging=0\r\nkeylock=0\r\n\r\n[gps]\r\n%s\r\nguard=2\r\n' \
    "$(grep '^line=' "$feed/truth.txt")" >"$feed/stopwatch.ini"
  (cd "$feed" && wine "$replay" --nmea drive.nmea --keys keys.txt >replay.txt 2>replay.err) </dev/null || true
  python3 "$root/tests/wine/gps-feeder.py" "$feed/drive.nmea" --port com8 --control "$feed/control" \
    --report "$feed/feeder.report" </dev/null >/dev/null 2>&1 &
  feeder_pid=$!
}

# The feeder ends at the check's "stop"; one left waiting is stopped here.
stop_prognose_feed() {
  local feed=$1/prognose-feed
  [ -n "${feeder_pid:-}" ] || return 0
  echo stop >>"$feed/control"
  wait "$feeder_pid" || true
  feeder_pid=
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
  start_prognose_feed "$folder"
  echo "== $variant: $exe"
  timeout 600 wine "$driver" "$variant" "$(winepath -w "$exe")" "$(winepath -w "$folder")" \
    ${LAPWATCH_UITEST_CHECK:+"$LAPWATCH_UITEST_CHECK"} </dev/null 2>&1 | tr -d '\r' | tee "$work/$variant.out" || status=$?
  stop_prognose_feed "$folder"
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
