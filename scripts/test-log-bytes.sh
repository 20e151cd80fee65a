#!/usr/bin/env bash
# The session log must hold the same bytes whichever build writes it: replays
# the sample trial with the native replay tool and with its Windows build under
# Wine, and compares the two log files byte for byte; and the page of that log
# must be the same from the native lapwatch-report and its Windows build.
#
#   scripts/test-log-bytes.sh <host-build-dir> <windows-build-dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host_replay=$(cd "$1" && pwd)/lapwatch-replay
windows_replay=$(cd "$2" && pwd)/lapwatch-replay.exe
host_report=$(cd "$1" && pwd)/lapwatch-report
windows_report=$(cd "$2" && pwd)/lapwatch-report.exe
sample=$root/replay/samples/worked-example.txt

work=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-logbytes.XXXXXX")
source "$root/scripts/wine-env.sh"
trap 'rm -rf "$work"; wine_env_cleanup' EXIT

settings=$'[init]\r\nlogging=1\r\nkeylock=0'
for side in host windows; do
  mkdir -p "$work/$side"
  printf '%s' "$settings" > "$work/$side/stopwatch.ini"
done
(cd "$work/host" && "$host_replay" --at "2011-07-05 09:42" < "$sample" > replay.out)
(cd "$work/windows" && wine "$windows_replay" --at "2011-07-05 09:42" < "$sample" > replay.out)

passed=0
failed=0
check() {
  if "${@:2}"; then
    passed=$((passed + 1))
  else
    echo "$1"
    failed=$((failed + 1))
  fi
}
check "log bytes differ between the native and the Windows build" \
  cmp "$work/host/RQZ_Logfile.txt" "$work/windows/RQZ_Logfile.txt"

# The page of that log, from the native lapwatch-report and its Windows build.
(cd "$work/host" && "$host_report" > /dev/null)
(cd "$work/host" && wine "$windows_report" RQZ_Logfile.txt -o windows.html > /dev/null)
check "the page of the log differs between the native and the Windows build" \
  cmp "$work/host/RQZ_Auswertung.html" "$work/host/windows.html"

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
