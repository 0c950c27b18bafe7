#!/usr/bin/env bash
# Builds everything with clang++ into build-clang/, warnings as errors, without optimisation or
# debug information (quick on a small machine): C++ that one compiler lets pass fails here.
# The build type "None" adds no flags of its own to CMAKE_CXX_FLAGS.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
cmake_build "the Clang build" "$root/build-clang" -DCMAKE_BUILD_TYPE=None \
  -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O0 -Werror"
