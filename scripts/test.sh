#!/usr/bin/env bash
# Sets up everything on a fresh Debian machine, builds both trees and runs
# every test: the core's unit tests natively, the replay tool under Wine
# against the native one, and the real programs under Wine in a virtual display.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
bash scripts/build.sh

# The quick tests first, so that a failure shows before minutes of Wine.
echo "== unit tests"
ctest --test-dir build/host --output-on-failure -j2

echo "== the Auswertung page in headless Chromium, and printed to A4"
bash scripts/test-report.sh build/host

echo "== unit tests and fuzz targets under the sanitizers (clang)"
bash scripts/test-sanitized.sh 20

echo "== benchmark (informative, never a pass/fail criterion)"
build/host/bench/lapwatch_bench --benchmark_min_time=0.05

echo "== the programs need only the system's DLLs"
bash scripts/test-static-link.sh build/win build/win32

# One virtual display and Wine prefix for every test under Wine.
source scripts/wine-env.sh

echo "== the session log's bytes, and the page of it, from both builds"
bash scripts/test-log-bytes.sh build/host build/win

echo "== Windows programs under Wine"
bash scripts/test-windows.sh build/win

echo "== the release: both architectures, the zip as a crew unpacks it"
bash scripts/release.sh
release=out/release/lapwatch-$(bash scripts/release.sh --version)
bash scripts/test-static-link.sh "$release/64-bit" "$release/32-bit"
bash scripts/test-release.sh "$release.zip" build/win

echo "== the same bytes from two folders (one program)"
bash scripts/test-reproducible.sh --quick
