#!/usr/bin/env bash
# Builds the program, writes the synthetic demo database once and starts the program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/build.sh"
mkdir -p "$root/demo"
if [ ! -f "$root/demo/Korvane.db" ]; then
  echo "Writing the synthetic demo database demo/Korvane.db ..."
  "$root/build/bin/make_demo_db" --output "$root/demo/Korvane.db"
fi
cd "$root/demo"
exec "$root/build/bin/korvane" "$@"
