#!/usr/bin/env bash
# Builds the program and the demo generator only (scripts/test.sh builds the rest, in the same
# build/ and configured the same way), writes the synthetic demo database once and starts the
# program on it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
. "$root/scripts/buildtools.sh"
cmake_build "korvane and make_demo_db" "$root/build" --target korvane make_demo_db -- \
  "${program_options[@]}"
mkdir -p "$root/demo"
if [ ! -f "$root/demo/Korvane.db" ]; then
  echo "Writing the synthetic demo database demo/Korvane.db ..."
  "$root/build/bin/make_demo_db" --output "$root/demo/Korvane.db"
fi
cd "$root/demo"
exec "$root/build/bin/korvane" "$@"
