#!/usr/bin/env bash
# Cross-builds the program, its tests and benchmarks for 64-bit Windows into build-windows/ and
# makes the installer build-windows/korvane-<version>-win64.exe. Installs what is missing; the
# first run also builds the Windows Qt (scripts/windows/build-qt.sh, kept under ~/.cache/korvane/).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
bash "$root/scripts/install-deps.sh" windows
qt="$(bash "$root/scripts/windows/build-qt.sh")"
qcustomplot="$(bash "$root/scripts/windows/fetch-qcustomplot.sh")"
. "$root/scripts/buildtools.sh"
# A Release build (-O3) with warnings as errors: the warnings of GCC's optimiser
# (-Wmaybe-uninitialized) show in the program and its tests at -O3.
cmake_build "the Windows program" "$build" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DCMAKE_CROSSCOMPILING_EMULATOR=wine -DKORVANE_QCUSTOMPLOT_SOURCE="$qcustomplot"
run_step "making the installer" "$build/build.log" bash -c 'cd "$1" && cpack -G NSIS' - "$build"
ls "$build"/korvane-*-win64.exe
