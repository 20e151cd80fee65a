#!/usr/bin/env bash
# Generates the sounds that the program plays from its working directory:
#   stop.wav     every accepted take-time: a short bright beep
#   chip076.wav  each of the last ten seconds before a set time: a short low tick
#   chip071.wav  the set time reached: a longer beep rising in two tones
#   gpsweg.wav   GPS timing lost during a session: two falling tones, lower than the others
#   gpsda.wav    GPS timing back: the same two tones rising
#
# usage: scripts/make-sounds.sh <outdir>
#
# The files are 16-bit mono PCM WAV at 22050 Hz, which sndPlaySound plays on every Windows.
# They come out byte for byte the same on every run (no dither); a file that already holds
# those bytes is left untouched, so running the script again changes nothing.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 <outdir>" >&2
  exit 2
fi
outdir=$1
if ! command -v sox >/dev/null; then
  echo "$0: sox is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi

mkdir -p "$outdir"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# The output's format; global options (-V1 quiet, -D no dither) go before it.
format=(-r 22050 -c 1 -b 16 -e signed-integer)

# tone FILE SECONDS HERTZ: a sine with short fades, so that it starts and ends without a click.
tone() {
  sox -V1 -D -n "${format[@]}" "$1" synth "$2" sine "$3" vol 0.6 fade t 0.004 0 0.012
}

tone "$tmp/stop.wav" 0.12 1320
tone "$tmp/chip076.wav" 0.07 880
tone "$tmp/chip071-low.wav" 0.16 1046.5
tone "$tmp/chip071-high.wav" 0.32 1568
sox -V1 -D "$tmp/chip071-low.wav" "$tmp/chip071-high.wav" "${format[@]}" "$tmp/chip071.wav"
tone "$tmp/gps-high.wav" 0.2 784
tone "$tmp/gps-low.wav" 0.2 523.25
sox -V1 -D "$tmp/gps-high.wav" "$tmp/gps-low.wav" "${format[@]}" "$tmp/gpsweg.wav"
sox -V1 -D "$tmp/gps-low.wav" "$tmp/gps-high.wav" "${format[@]}" "$tmp/gpsda.wav"

for f in stop.wav chip076.wav chip071.wav gpsweg.wav gpsda.wav; do
  cmp -s "$tmp/$f" "$outdir/$f" || cp "$tmp/$f" "$outdir/$f"
done
