#!/usr/bin/env bash
# Runs a Qt Test executable on a real X server with a window manager, fresh again and again:
# for each screen size a display of scripts/with-display.sh (Xvfb with openbox), then RUNS starts
# of the test. Fails (never skips) when a tool is missing or the display does not come up.
# Usage: xvfb-openbox.sh TEST RUNS SIZE... [-- ARGUMENT...]   (SIZE as 1366x768, or as
# 1366x768@1.25 for Qt's scale factor QT_SCALE_FACTOR=1.25 there; the arguments go to each start
# of TEST)
set -uo pipefail

test_program=$1
runs=$2
shift 2
sizes=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  sizes+=("$1")
  shift
done
[ $# -gt 0 ] && shift
test_arguments=("$@")

if ! command -v dbus-run-session >/dev/null; then
  echo "FAIL: dbus-run-session is missing; scripts/install-deps.sh installs it"
  exit 1
fi
with_display="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/scripts/with-display.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

# starts SIZE: RUNS starts of the test on the display it is given; fails when one fails.
starts() {
  local size="$1" failed=0
  shift
  for run in $(seq "$runs"); do
    # Each start on a session bus of its own, as on a desktop: without one, Qt's accessibility
    # bridge has libdbus start a bus from a forked child, which can hang on a lock that another
    # of the program's threads held at the fork.
    if ! timeout 60 dbus-run-session -- "$test_program" "$@" >"$work/run.log" 2>&1; then
      failed=$((failed + 1))
      echo "--- $size, start $run failed:"
      grep -E '^(FAIL|   Loc|   Actual|   Expected|QWARN)' "$work/run.log" || cat "$work/run.log"
    fi
  done
  echo "$size: $failed of $runs starts failed"
  [ "$failed" -eq 0 ]
}
export -f starts
export test_program runs work

status=0
for size in "${sizes[@]}"; do
  if [[ "$size" == *@* ]]; then
    export QT_SCALE_FACTOR="${size#*@}"
  else
    unset QT_SCALE_FACTOR
  fi
  bash "$with_display" --size "${size%@*}" bash -c 'starts "$@"' - "$size" \
    ${test_arguments[@]+"${test_arguments[@]}"} || status=1
done
exit "$status"
