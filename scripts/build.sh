#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything: into build/, or with
# "asan" into build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer, or with "tsan"
# the core library and its thread tests into build-tsan/ under ThreadSanitizer (optimised as a
# Release build, -O3, with warnings as errors).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
case "$mode" in
  "") build="$root/build"; options=() ;;
  asan) build="$root/build-asan"; options=(-DKORVANE_SANITIZE=ON) ;;
  tsan) build="$root/build-tsan"
        options=(-DKORVANE_SANITIZE_THREAD=ON -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-Werror) ;;
  *) echo "usage: $0 [asan|tsan]" >&2; exit 2 ;;
esac
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
cmake_build "the program${mode:+ ($mode)}" "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}"
