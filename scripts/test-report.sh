#!/usr/bin/env bash
# The Auswertung page in a real browser: builds the replay tool and
# lapwatch-report on the host, then scripts/report-check.py writes a log of
# several session shapes and a GPS-timed one with its receiver's record (from
# the synthetic drive tool), makes its page, and checks through headless Chromium
# what a reader sees and that the printed A4 pages cut no chart.
#
#   scripts/test-report.sh [host-build-dir] [--screenshot PNG]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/host}
shift || true

if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j2 --target lapwatch-replay lapwatch-report lapwatch-synthetic-drive >/dev/null

set +e
output=$(python3 "$root/scripts/report-check.py" "$build" "$@" 2>&1)
status=$?
set -e
echo "$output"
passed=$(grep -c '^PASS ' <<<"$output" || true)
failed=$(grep -c '^FAIL ' <<<"$output" || true)
if [ "$status" -ne 0 ] && [ "$failed" -eq 0 ]; then
  failed=1  # the checker itself broke down
fi
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
