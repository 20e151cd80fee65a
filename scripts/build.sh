#!/usr/bin/env bash
# Builds the trees: build/host (core, tests, benchmark, replay tool, native),
# build/win (lapwatch.exe, lapwatch-large.exe, the replay tool and the window
# test driver, cross-compiled for 64-bit Windows) and build/win32 (only the two
# programs and lapwatch-report, for 32-bit Windows; the driver in build/win
# operates them too).
set -euo pipefail
cd "$(dirname "$0")/.."

cmake -S . -B build/host -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/host -j2
cmake -S . -B build/win -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/win -j2
cmake -S . -B build/win32 -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake >/dev/null
cmake --build build/win32 -j2 --target lapwatch lapwatch-large lapwatch-report
