#!/usr/bin/env bash
# Runs COMMAND on a virtual display with a window manager: starts Xvfb on a display number it
# picks itself (one that is free), then openbox on it, waits until openbox manages the screen,
# runs COMMAND with DISPLAY set, stops openbox and Xvfb by their process ids and returns
# COMMAND's status. Fails (status 1, never a skip) when Xvfb, openbox or xprop is missing or the
# display does not come up.
# Usage: with-display.sh [--size WIDTHxHEIGHT] COMMAND [ARGUMENT...]   (the size 1366x768 unless told)
set -uo pipefail

size=1366x768
if [ "${1:-}" = --size ]; then
  size="$2"
  shift 2
fi
[ $# -gt 0 ] || { echo "usage: $0 [--size WIDTHxHEIGHT] COMMAND [ARGUMENT...]" >&2; exit 2; }

for tool in Xvfb openbox xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "FAIL: $tool is missing; scripts/install-deps.sh installs it" >&2
    exit 1
  fi
done

work="$(mktemp -d)"
server_pid=""
wm_pid=""
# openbox first, then the X server it is a client of.
stop_display() {
  [ -z "$wm_pid" ] || { kill "$wm_pid" 2>/dev/null; wait "$wm_pid" 2>/dev/null; }
  [ -z "$server_pid" ] || { kill "$server_pid" 2>/dev/null; wait "$server_pid" 2>/dev/null; }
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

# Starts Xvfb and openbox on it; false, with both stopped, when either does not come up. Xvfb
# writes the display number it took once it accepts clients.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  server_pid=$!
  if ! wait_for display_number_written; then
    echo "Xvfb did not start at $size:" >&2
    cat "$work/xvfb.log" >&2
    stop_display
    return 1
  fi
  export DISPLAY=":$(head -n 1 "$work/display")"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  if ! wait_for window_manager_running; then
    echo "openbox did not start on $DISPLAY:" >&2
    cat "$work/openbox.log" >&2
    stop_display
    return 1
  fi
}

# A server that another one, ending on the same display number meanwhile, leaves without its
# socket is started again, on a free number.
started=""
for attempt in 1 2 3; do
  if start_display; then
    started=yes
    break
  fi
  echo "(attempt $attempt of 3)" >&2
done
if [ -z "$started" ]; then
  echo "FAIL: no display with a window manager came up at $size" >&2
  exit 1
fi

status=0
"$@" || status=$?
exit "$status"
