#!/usr/bin/env bash
# Builds the program and the demo generator only (scripts/test.sh builds the rest), writes the
# synthetic demo database once and starts the program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
jobs="$(bash "$root/scripts/jobs.sh")"
echo "Building korvane and make_demo_db with $jobs parallel jobs ..."
cmake -S "$root" -B "$root/build" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$root/build" --target korvane make_demo_db -j"$jobs"
mkdir -p "$root/demo"
if [ ! -f "$root/demo/Korvane.db" ]; then
  echo "Writing the synthetic demo database demo/Korvane.db ..."
  "$root/build/bin/make_demo_db" --output "$root/demo/Korvane.db"
fi
cd "$root/demo"
exec "$root/build/bin/korvane" "$@"
