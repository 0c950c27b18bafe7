#!/usr/bin/env bash
# Builds everything with clang++ into build-clang/, warnings as errors, without optimisation or
# debug information (quick on a small machine): C++ that one compiler lets pass fails here.
# Qt Test's QTEST_APPLESS_MAIN expands to a variadic macro call without arguments, which
# -Wpedantic reports under Clang; that one warning is Qt's and stays off.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-clang" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE= \
  -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS="-O0 -Werror -Wno-gnu-zero-variadic-macro-arguments"
cmake --build "$root/build-clang" -j"$(nproc)"
