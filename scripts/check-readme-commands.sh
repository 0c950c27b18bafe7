#!/usr/bin/env bash
# Runs the README's two commands, scripts/run-demo.sh and scripts/test.sh, in both orders, each
# order on a fresh clone of this repository's committed tree: the demo, the tests, the demo again;
# the tests, then the demo. Each demo runs headless (QT_QPA_PLATFORM=offscreen) until the program
# has been up for a few seconds, and is then ended. Prints each step's time; fails on the first
# step that fails or on a demo run after the tests that takes longer than a quick build should.
# The tests of each test.sh run are narrowed to a few that start the program (KORVANE_TESTS):
# the build is whole, and CI's GCC leg runs every test once already.
set -euo pipefail
export KORVANE_TESTS="${KORVANE_TESTS-^tst_(startup|commandline)\$}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="$(mktemp -d)"
demo_pid=""
demo_seconds=0
cleanup() {
  [ -z "$demo_pid" ] || kill "$demo_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
# A demo run that only checks the build and starts the program takes seconds; 60 s is far beyond.
# A first run, which builds and writes the demo database, ends in minutes.
quick_seconds=60
longest_seconds=1800

# demo CLONE LOG: runs the demo until its program has run for 3 s, then ends it; sets
# demo_seconds to the seconds until the program started.
demo() {
  local clone="$1" log="$2" start=$SECONDS
  QT_QPA_PLATFORM=offscreen bash "$clone/scripts/run-demo.sh" >>"$log" 2>&1 </dev/null &
  demo_pid=$!
  # run-demo.sh ends by exec'ing the program, in the same process.
  local program="$clone/build/bin/korvane"
  while [ "$(readlink "/proc/$demo_pid/exe" 2>/dev/null || true)" != "$program" ]; do
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      wait "$demo_pid" || true
      demo_pid=""
      echo "the demo ended before its program started; the end of $log:" >&2
      tail -n 40 "$log" >&2
      return 1
    fi
    if [ $((SECONDS - start)) -gt "$longest_seconds" ]; then
      echo "the demo's program had not started after $longest_seconds s; the end of $log:" >&2
      tail -n 40 "$log" >&2
      return 1
    fi
    sleep 0.1
  done
  demo_seconds=$((SECONDS - start))
  sleep 3
  if ! kill -0 "$demo_pid" 2>/dev/null; then
    local status=0
    wait "$demo_pid" || status=$?
    demo_pid=""
    echo "the demo's program ended by itself (status $status); the end of $log:" >&2
    tail -n 40 "$log" >&2
    return 1
  fi
  kill "$demo_pid"
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=""
  [ -s "$clone/demo/Korvane.db" ] || { echo "the demo wrote no demo/Korvane.db" >&2; return 1; }
}

tests() {
  local clone="$1" log="$2"
  bash "$clone/scripts/test.sh" >>"$log" 2>&1 </dev/null ||
    { echo "scripts/test.sh failed; the end of $log:" >&2; tail -n 60 "$log" >&2; return 1; }
}

# order NAME STEP...: a fresh clone, then each step (demo or tests) in turn.
order() {
  local name="$1" clone="$work/$1" log="$work/$1.log"
  shift
  git clone --quiet "$root" "$clone"
  local previous=""
  for step in "$@"; do
    local start=$SECONDS
    if [ "$step" = demo ]; then
      demo "$clone" "$log"
      echo "$name: run-demo.sh up in $demo_seconds s${previous:+ (after $previous)}"
      if [ -n "$previous" ] && [ "$demo_seconds" -gt "$quick_seconds" ]; then
        echo "$name: the demo after $previous took $demo_seconds s, more than $quick_seconds s" >&2
        return 1
      fi
    else
      tests "$clone" "$log"
      echo "$name: test.sh passed in $((SECONDS - start)) s${previous:+ (after $previous)}"
    fi
    previous="$step"
  done
  rm -rf "$clone"
}

order demo-first demo tests demo
order tests-first tests demo
echo "the README's commands work in both orders"
