#!/usr/bin/env bash
# Two builds of the same sources in two different folders, one after the
# other (so at different times), must give the same bytes: copies the tree
# twice and runs the release build in each copy, then compares.
#
#   scripts/test-reproducible.sh           the whole release: every file and the zip
#   scripts/test-reproducible.sh --quick   only the 64-bit lapwatch.exe (for CI)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
quick=false
[ "${1:-}" = "--quick" ] && quick=true

work=$(mktemp -d "${TMPDIR:-/tmp}/lapwatch-repro.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The sources as they are now, without build output, in a folder of another name and depth.
copy_tree() {
  mkdir -p "$2"
  tar -C "$root" --exclude=./build --exclude=./out --exclude=./.git -cf - . | tar -C "$2" -xf -
}

# The linker would take a link time stamp from SOURCE_DATE_EPOCH and hide that
# the build inserts one; the copies have no history, so their zips take one fixed time.
unset SOURCE_DATE_EPOCH

first=$work/first
second=$work/elsewhere/second
# Both copies first, so that an edit made meanwhile cannot reach only one of them.
copy_tree "$root" "$first"
copy_tree "$root" "$second"
for copy in "$first" "$second"; do
  if $quick; then
    bash "$copy/scripts/release.sh" --only 64 lapwatch >/dev/null
  else
    bash "$copy/scripts/release.sh" >/dev/null
  fi
done

if $quick; then
  compared=(out/release-build/win64/ui/lapwatch.exe)
else
  compared=($(cd "$first" && find out/release -type f | LC_ALL=C sort))
fi

passed=0
failed=0
for file in "${compared[@]}"; do
  if cmp -s "$first/$file" "$second/$file"; then
    passed=$((passed + 1))
  else
    echo "FAIL $file differs between two builds"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
