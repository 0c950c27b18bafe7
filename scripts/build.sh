#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything: into build/, with "asan" into
# build-asan/ with Clang under AddressSanitizer and UndefinedBehaviorSanitizer (warnings as errors:
# C++ that GCC lets pass fails here), or with "tsan" the core and its thread tests into build-tsan/
# under ThreadSanitizer (a Release build, warnings as errors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
case "$mode" in
  "") cmake_build "the program" "$root/build" "${program_options[@]}" ;;
  asan)
    # The build type "None" adds no flags to these: -O1 keeps the tests quick under the
    # sanitizers, line tables name the lines of their reports.
    cmake_build "the program (Clang, asan)" "$root/build-asan" -DCMAKE_BUILD_TYPE=None \
      -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only -Werror" \
      -DKORVANE_SANITIZE=ON
    ;;
  tsan)
    cmake_build "the core (tsan)" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Release \
      -DKORVANE_SANITIZE_THREAD=ON -DCMAKE_CXX_FLAGS=-Werror
    ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
