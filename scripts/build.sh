#!/usr/bin/env bash
# Builds both trees: build/host (core, tests, benchmark, replay tool, native)
# and build/win (lapwatch.exe, lapwatch-large.exe, the replay tool and the
# window test driver, cross-compiled for 64-bit Windows).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host -j2
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win -j2
