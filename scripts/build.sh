#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything: into build/, with "asan" into
# build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, or with "tsan" the core and
# its thread tests into build-tsan/ under ThreadSanitizer (a Release build, warnings as errors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
case "$mode" in
  "") cmake_build "the program" "$root/build" "${program_options[@]}" ;;
  asan)
    cmake_build "the program (asan)" "$root/build-asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKORVANE_SANITIZE=ON
    ;;
  tsan)
    cmake_build "the core (tsan)" "$root/build-tsan" -DCMAKE_BUILD_TYPE=Release \
      -DKORVANE_SANITIZE_THREAD=ON -DCMAKE_CXX_FLAGS=-Werror
    ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
