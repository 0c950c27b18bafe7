#!/usr/bin/env bash
# Builds everything with clang++ into build-clang/, warnings as errors, without optimisation or
# debug information (quick on a small machine): C++ that one compiler lets pass fails here.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-clang" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O0 -Werror"
cmake --build "$root/build-clang" -j"$(nproc)"
