#!/usr/bin/env bash
# Each program must run from a bare folder on a clean Windows: it may import
# only DLLs that every Windows installation has.
#
#   scripts/test-static-link.sh <windows-build-dir>
set -euo pipefail
build_dir=$1
system_dlls='^(comctl32|gdi32|kernel32|shell32|user32|uxtheme|winmm|msvcrt|advapi32)\.dll$'

passed=0
failed=0
for program in lapwatch.exe lapwatch-large.exe; do
  foreign=$(x86_64-w64-mingw32-objdump -p "$build_dir/ui/$program" | sed -n 's/^\s*DLL Name: //p' |
    tr 'A-Z' 'a-z' | grep -v -E "$system_dlls" || true)
  if [ -z "$foreign" ]; then
    passed=$((passed + 1))
  else
    echo "FAIL $program imports DLLs that are not the system's own: $foreign"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
