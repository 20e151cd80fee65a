#!/usr/bin/env bash
# The smoke test of a release zip, as a crew would use it: each of the four
# programs is started under Wine from the folder it was unpacked to (the
# 32-bit ones by Wine's 32-bit half), creates stopwatch.ini there, takes a short
# trial by the Space key and logs it there; lapwatch-report.exe of each
# architecture writes the page of a small log in its folder. Each program gets
# a fresh unpacking into an empty folder; the checksums are checked there too.
#
#   scripts/test-release.sh <release.zip> <windows-build-dir>   (the driver's tree, build/win)
#
# Ends with "N passed, N failed"; exits non-zero on any failure.
set -euo pipefail
[ $# -eq 2 ] && [ -f "$1" ] && [ -d "$2" ] || {
  echo "usage: $0 <release.zip> <windows-build-dir>" >&2
  exit 2
}
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
root=$(cd "$(dirname "$0")/.." && pwd)
driver=$(find "$2" -name lapwatch-uidriver.exe -type f -print -quit)
[ -n "$driver" ] || { echo "no lapwatch-uidriver.exe under $2" >&2; exit 1; }

source "$root/scripts/wine-env.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-release.XXXXXX")
trap 'rm -rf "$work"; wine_env_cleanup' EXIT

passed=0
failed=0
skipped=0
count() {
  if [ "$1" -eq 0 ]; then passed=$((passed + 1)); else failed=$((failed + 1)); fi
}

# unpack <folder>: the zip's one top folder, unpacked into an empty folder.
unpack() {
  mkdir -p "$1"
  python3 -m zipfile -e "$zip" "$1"
  find "$1" -mindepth 1 -maxdepth 1 -type d -print -quit
}

release=$(unpack "$work/checksums")
status=0
(cd "$release" && sha256sum --quiet -c SHA256SUMS) || status=$?
echo "$([ $status -eq 0 ] && echo ok || echo FAIL) SHA256SUMS of the unpacked release"
count $status

# smoke <bits> <standard|large> <program.exe>
smoke() {
  local exe status=0 summary
  exe="$(unpack "$work/$1-$2")/$1-bit/$3"
  echo "== $1-bit $3"
  timeout 300 wine "$driver" smoke "$2" "$(winepath -w "$exe")" </dev/null 2>&1 | tr -d '\r' |
    tee "$work/$1-$2.out" || status=$?
  summary=$(grep -E '^[0-9]+ passed, 0 failed$' "$work/$1-$2.out" || true)
  [ -n "$summary" ] || status=1
  count $status
}

# A session of two segments, cut off; Windows-1252 as the programs write it.
report_log='\r\n---------------------  Start Session: 05.07.2011 , 09:42 Uhr  ---------------------\r\n'
report_log+='Einf\xfchrungsrunde: 14:05.37\r\nSetzzeit 1:       12:48.20\r\n'

# report <bits>: lapwatch-report.exe, run in its folder, writes the page of the log there.
report() {
  local folder status=0
  folder="$(unpack "$work/$1-report")/$1-bit"
  echo "== $1-bit lapwatch-report.exe"
  printf '%b' "$report_log" >"$folder/RQZ_Logfile.txt"
  (cd "$folder" && timeout 120 wine ./lapwatch-report.exe </dev/null 2>&1 | tr -d '\r' |
    tee "$work/$1-report.out") || status=$?
  grep -q '1 Sitzung, 0 Zeilen nicht erkannt' "$work/$1-report.out" || status=1
  grep -q 'Sitzung 1: 05.07.2011, 09:42 Uhr' "$folder/RQZ_Auswertung.html" || status=1
  grep -q $'Einf\xc3\xbchrungsrunde' "$folder/RQZ_Auswertung.html" || status=1
  echo "$([ $status -eq 0 ] && echo ok || echo FAIL) $1-bit lapwatch-report.exe wrote the page of a log"
  count $status
}

for bits in 64 32; do
  if [ "$bits" = 32 ] && [ "$LAPWATCH_WINE32" = 0 ]; then
    echo "SKIP 32-bit programs: this kernel runs no 32-bit programs (their static linking is checked)"
    skipped=$((skipped + 3))
    continue
  fi
  smoke "$bits" standard lapwatch.exe
  smoke "$bits" large lapwatch-large.exe
  report "$bits"
done

echo "== release: one line for the checksums and one per program"
echo "$passed passed, $failed failed, $skipped skipped"
[ "$failed" -eq 0 ]
