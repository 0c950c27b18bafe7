#!/usr/bin/env bash
# Installs what is missing, then configures and builds everything: into build/, or with
# "asan" into build-asan/ under AddressSanitizer and UndefinedBehaviorSanitizer.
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
  *) echo "usage: $0 [asan]" >&2; exit 2 ;;
esac
