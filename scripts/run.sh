#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine, builds the programs and starts
# lapwatch.exe under Wine in a working folder of its own (out/run) that holds
# the three sound files. Without a display it starts a virtual one and
# prints how to look at it.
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

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$root/out/wineprefix}
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:42
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 >/dev/null 2>&1 &
  echo "No display: started a virtual one on $DISPLAY (screenshot: DISPLAY=$DISPLAY import -window root shot.png)"
fi
[ -d "$WINEPREFIX" ] || wineboot -i >/dev/null 2>&1
# Wine does not find the fonts of Debian's fonts-wine by itself; without them
# "MS Sans Serif" falls back to a wider face that cuts labels off.
cp -n /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/" 2>/dev/null || true
cd "$workdir"
echo "Starting $program in $workdir"
exec wine "$program"
