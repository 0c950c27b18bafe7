#!/usr/bin/env bash
# Refreshes the manual's pictures in docs/ (main window, a histogram, situation window, a
# comparison of two listings, its figure for print in Japanese and English with the figure's
# dialog, its statistics window, the groups and scatter windows, and the first fall's recordings
# window) from the demo database: runs the program maximized on a 1366x768 screen under Xvfb and
# openbox (scripts/with-display.sh) with the UI probe preloaded, which takes the pictures from
# inside the running program and then closes it.
# Builds only what it runs (the program, the demo generator and the probe) in build/, as
# scripts/build.sh configures it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
cmake_build "the program, the demo generator and the probe" "$root/build" \
  --target korvane make_demo_db korvane_uiprobe -- "${program_options[@]}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$root/build/bin/make_demo_db" --series 1 --output "$work/Korvane.db"

mkdir -p "$work/pictures"
# The probe is preloaded into the program only, not into the display's X server or openbox.
bash "$root/scripts/with-display.sh" --size 1366x768 env QT_QPA_PLATFORM=xcb \
  LD_PRELOAD="$root/build/tests/libkorvane_uiprobe.so" KORVANE_PROBE_OUTPUT="$work/pictures" \
  KORVANE_PROBE_QUIET=1500 KORVANE_PROBE_COMPARISON=1 timeout 120 "$root/build/bin/korvane" "$work"
cat "$work/pictures/report.txt"
grep -q '^rows [1-9]' "$work/pictures/report.txt"

pictures=(main-window histogram situation-window comparison statistics-window figure-dialog
  figure-ja figure-en groups-window scatter-window recordings-window)
for picture in "${pictures[@]}"; do
  [ -s "$work/pictures/$picture.png" ] || { echo "the probe took no $picture.png" >&2; exit 1; }
done
mkdir -p "$root/docs"
for picture in "${pictures[@]}"; do
  cp "$work/pictures/$picture.png" "$root/docs/$picture.png"
done
echo "Pictures written to docs/."
