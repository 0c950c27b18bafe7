#!/usr/bin/env bash
# Runs a Qt Test executable on a real X server with a window manager, fresh again and again:
# for each screen size an Xvfb on a free display with openbox, then RUNS starts of the test.
# Fails (never skips) when Xvfb, openbox or xprop is missing or the display does not come up.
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

for tool in Xvfb openbox xprop dbus-run-session; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing; scripts/install-deps.sh installs it"
    exit 1
  fi
done

work=$(mktemp -d)
server_pid=""
wm_pid=""

stop_display() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  wm_pid=""
  server_pid=""
}
trap 'stop_display; rm -rf "$work"' EXIT

# Waits up to 30 s for a command to succeed (a loaded machine starts openbox slowly).
wait_for() {
  for _ in $(seq 300); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

display_number_written() { [ "$(wc -l <"$work/display")" -ge 1 ]; }
window_manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

# Starts Xvfb at the given size on a display it picks itself, then openbox on it.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  if ! wait_for display_number_written; then
    echo "FAIL: Xvfb did not start at $1"
    cat "$work/xvfb.log"
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  if ! wait_for window_manager_running; then
    echo "FAIL: openbox did not start on $DISPLAY"
    cat "$work/openbox.log"
    return 1
  fi
}

export QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

status=0
for size in "${sizes[@]}"; do
  if [[ "$size" == *@* ]]; then
    export QT_SCALE_FACTOR="${size#*@}"
  else
    unset QT_SCALE_FACTOR
  fi
  start_display "${size%@*}" || exit 1
  failed=0
  for run in $(seq "$runs"); do
    # Each start on a session bus of its own, as on a desktop: without one, Qt's accessibility
    # bridge has libdbus start a bus from a forked child, which can hang on a lock that another
    # of the program's threads held at the fork.
    if ! timeout 60 dbus-run-session -- "$test_program" "${test_arguments[@]}" \
      >"$work/run.log" 2>&1; then
      failed=$((failed + 1))
      echo "--- $size, start $run failed:"
      grep -E '^(FAIL|   Loc|   Actual|   Expected|QWARN)' "$work/run.log" || cat "$work/run.log"
    fi
  done
  echo "$size: $failed of $runs starts failed"
  [ "$failed" -eq 0 ] || status=1
  stop_display
done
exit "$status"
