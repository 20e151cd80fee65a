#!/usr/bin/env bash
# Runs every benchmark and writes bench/RESULTS.md with its plots: the core's
# host benchmarks, then the Windows programs under Wine in a virtual display,
# the stopwatch against the reference program (press-to-record error, tick
# regularity, CPU cost, start-up), and the GPS take-time's crossing-time error
# against a synthetic drive. Builds what it needs first. Takes about
# ten minutes; the raw observations stay in build/bench.
#
#   bash scripts/bench.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

bash scripts/install-deps.sh

cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host -j2 --target lapwatch_bench lapwatch_gps_bench
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win -j2 --target lapwatch lapwatch-reference lapwatch-winebench

out=$root/build/bench
rm -rf "$out"
mkdir -p "$out"

echo "bench: core on the host"
build/host/bench/lapwatch_bench --benchmark_format=json >"$out/host.json"

bash scripts/make-sounds.sh "$out/sounds"
source scripts/wine-env.sh
python3 bench/wine/tools/run_phases.py "$out" build/win/bench/wine/lapwatch-winebench.exe \
  build/win/ui/lapwatch.exe build/win/bench/wine/lapwatch-reference.exe "$out/sounds"
python3 bench/wine/tools/report.py "$out" bench
echo "bench: GPS take-time against a synthetic drive"
build/host/bench/lapwatch_gps_bench >>bench/RESULTS.md
echo "bench: wrote bench/RESULTS.md"
