#!/usr/bin/env bash
# Builds everything and runs all tests headless; "asan" does so in build-asan/ under the sanitizers,
# "tsan" builds and runs the core's thread tests in build-tsan/ under ThreadSanitizer.
# KORVANE_TESTS, when set, is a ctest regular expression that narrows the tests run (the build
# stays whole).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
mode="${1:-}"
bash "$root/scripts/build.sh" "$mode"
jobs="$(bash "$root/scripts/jobs.sh")"
echo "running the tests${mode:+ ($mode)}, $jobs at a time"
cd "$root/build${mode:+-$mode}"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" ${KORVANE_TESTS:+-R "$KORVANE_TESTS"}
