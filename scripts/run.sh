#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine, builds the programs and starts
# lapwatch.exe under Wine in a working folder of its own (out/run) that holds
# the three sound files. The Wine prefix (out/wineprefix) lasts between runs.
# Without a display it starts a virtual one for as long as the program runs
# and prints how to look at it.
#
#   scripts/run.sh [--large]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)

program=lapwatch.exe
[ "${1:-}" = "--large" ] && program=lapwatch-large.exe

bash scripts/install-deps.sh
bash scripts/build.sh

workdir=$root/out/run
mkdir -p "$workdir"
bash scripts/make-sounds.sh "$workdir"
cp "build/win/ui/$program" "$workdir/"

WINE_ENV_PREFIX=$root/out/wineprefix WINE_ENV_USE_DISPLAY=1 source scripts/wine-env.sh
[ -n "${WINE_ENV_XVFB_PID:-}" ] &&
  echo "No display: started a virtual one on $DISPLAY (screenshot: DISPLAY=$DISPLAY import -window root shot.png)"
cd "$workdir"
echo "Starting $program in $workdir"
wine "$program"
