#!/usr/bin/env bash
# Each program must run from a bare folder on a clean Windows: it may import
# only DLLs that every Windows installation has.
#
#   scripts/test-static-link.sh <folder>...
#
# A folder is a Windows build tree (build/win, build/win32: the programs in ui/,
# lapwatch-report.exe at the top) or a folder of a release (the programs in it).
set -euo pipefail
system_dlls='^(comctl32|gdi32|kernel32|shell32|user32|uxtheme|winmm|msvcrt|advapi32)\.dll$'

# Each tool reads only its own architecture's programs.
imports() {
  { x86_64-w64-mingw32-objdump -p "$1" 2>/dev/null || i686-w64-mingw32-objdump -p "$1"; } |
    sed -n 's/^\s*DLL Name: //p' | tr 'A-Z' 'a-z'
}

passed=0
failed=0
for folder in "$@"; do
  for program in lapwatch.exe lapwatch-large.exe lapwatch-report.exe; do
    exe=$folder/ui/$program
    [ -f "$exe" ] || exe=$folder/$program
    dlls=$(imports "$exe" || true)
    foreign=$(echo "$dlls" | grep -v -E "$system_dlls" || true)
    if [ -n "$dlls" ] && [ -z "$foreign" ]; then
      passed=$((passed + 1))
    else
      echo "FAIL $exe imports DLLs that are not the system's own: ${foreign:-(cannot read its imports)}"
      failed=$((failed + 1))
    fi
  done
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
