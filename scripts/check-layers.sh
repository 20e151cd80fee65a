#!/usr/bin/env bash
# Fails when a source file includes a header of a higher layer, or of another
# layer of its own rank (scripts/layers.txt). Run by the unit tests.
#
#   scripts/check-layers.sh [source-root]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"

declare -A rank layer_of
prefixes=()
while read -r line_rank line_layer folders; do
  for prefix in $folders; do
    rank[$prefix]=$line_rank
    layer_of[$prefix]=$line_layer
    prefixes+=("$prefix")
  done
done < <(grep -v '^\s*\(#\|$\)' scripts/layers.txt)

# The longest listed prefix of a path, a file before its folder, into owned
# (no subshell: it runs for every include).
owner() {
  owned=""
  for prefix in "${prefixes[@]}"; do
    case $1 in
      "$prefix"/* | "$prefix".*) [ ${#prefix} -gt ${#owned} ] && owned=$prefix ;;
    esac
  done
  return 0
}

checked=0
wrong=0
while IFS= read -r file; do
  owner "$file"
  from=$owned
  [ -n "$from" ] || continue
  checked=$((checked + 1))
  while IFS=: read -r number header; do
    owner "$header"
    to=$owned
    [ -n "$to" ] || continue
    if [ "${layer_of[$to]}" != "${layer_of[$from]}" ] && [ "${rank[$to]}" -ge "${rank[$from]}" ]; then
      echo "$file:$number: includes $header (layer ${layer_of[$to]}) from layer ${layer_of[$from]}"
      wrong=$((wrong + 1))
    fi
  done < <(grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file" |
             sed 's/^\([0-9]*\):[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1:\2/')
done < <(for prefix in "${prefixes[@]}"; do [ -d "$prefix" ] && find "$prefix" -name '*.cpp' -o -name '*.h'; done | sort -u)

if [ "$checked" -eq 0 ]; then
  echo "no source file of scripts/layers.txt found under $root"
  exit 1
fi
[ "$wrong" -eq 0 ] || { echo "$wrong includes against the layers"; exit 1; }
