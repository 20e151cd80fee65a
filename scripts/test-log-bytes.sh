#!/usr/bin/env bash
# The session log must hold the same bytes whichever build writes it: replays
# the sample trial with the native replay tool and with its Windows build under
# Wine, and compares the two log files byte for byte.
#
#   scripts/test-log-bytes.sh <host-build-dir> <windows-build-dir>
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
host_replay=$(cd "$1" && pwd)/lapwatch-replay
windows_replay=$(cd "$2" && pwd)/lapwatch-replay.exe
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

if cmp "$work/host/RQZ_Logfile.txt" "$work/windows/RQZ_Logfile.txt"; then
  echo "1 passed, 0 failed"
else
  echo "log bytes differ between the native and the Windows build"
  echo "0 passed, 1 failed"
  exit 1
fi
