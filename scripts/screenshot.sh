#!/usr/bin/env bash
# Takes a picture of a program's main window as it looks after start-up, or
# during a trial after a number of take-time presses (the Space key), one a
# second; with --dpi, at that many pixels per inch (96 otherwise).
#
#   scripts/screenshot.sh [--dpi N] <program.exe> <out.png> [presses]
#
# Starts the program under Wine in a virtual display, in a scratch working
# folder (so it creates its default stopwatch.ini there), waits for its window,
# saves the picture and stops the program again.
set -euo pipefail

dpi=
if [ "${1:-}" = --dpi ]; then
  dpi=${2:-}
  shift 2 || true
  [[ "$dpi" =~ ^[0-9]+$ ]] || { echo "usage: $0 [--dpi N] <program.exe> <out.png> [presses]" >&2; exit 2; }
fi
[ $# -ge 2 ] && [ $# -le 3 ] && [ -f "$1" ] || { echo "usage: $0 [--dpi N] <program.exe> <out.png> [presses]" >&2; exit 2; }
exe=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
out=$2
presses=${3:-0}
root=$(cd "$(dirname "$0")/.." && pwd)

source "$root/scripts/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-shot.XXXXXX")
program_pid=

stop_program() {
  [ -n "$program_pid" ] || return 0
  kill "$program_pid" 2>/dev/null || true
  wait "$program_pid" 2>/dev/null || true
}
trap 'stop_program; rm -rf "$work"; wine_env_cleanup' EXIT

# The X window of the program's dialog, once it is shown; polls up to 60 s.
wait_for_window() {
  local deadline=$((SECONDS + 60)) window
  while [ "$SECONDS" -lt "$deadline" ]; do
    window=$(xdotool search --onlyvisible --name '^RQZ-Stopwatch' 2>/dev/null | head -n1 || true)
    if [ -n "$window" ]; then
      echo "$window"
      return 0
    fi
    kill -0 "$program_pid" 2>/dev/null || return 1
    sleep 0.2
  done
  return 1
}

# Saves the window until two pictures in a row are the same, so that the
# picture shows the window fully painted.
save_settled_picture() {
  local window=$1 previous="" current attempt
  for attempt in $(seq 1 25); do
    import -window "$window" "$out"
    current=$(identify -format '%#' "$out")
    [ "$current" = "$previous" ] && return 0
    previous=$current
    sleep 0.2
  done
}

# The setting Wine reads when a program starts.
if [ -n "$dpi" ]; then
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f </dev/null >/dev/null 2>&1
  wineserver -w
fi

# With its sound files, as the release has them: without them the program
# names them in a box before its window shows.
bash "$root/scripts/make-sounds.sh" "$work" </dev/null >/dev/null
(cd "$work" && exec wine "$exe" </dev/null >/dev/null 2>&1) &
program_pid=$!

# Without a window manager the window gets the keyboard focus only when given it.
press_take_time() {
  local window=$1 count=$2 press
  [ "$count" -gt 0 ] || return 0
  xdotool windowfocus --sync "$window"
  for press in $(seq 1 "$count"); do
    xdotool key space
    sleep 1
  done
}

window=$(wait_for_window) || { echo "screenshot: no window of $exe appeared" >&2; exit 1; }
press_take_time "$window" "$presses"
save_settled_picture "$window"
echo "screenshot: $out ($(identify -format '%wx%h' "$out"))"
