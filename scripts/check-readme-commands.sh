#!/usr/bin/env bash
# Runs the README's two commands, scripts/run-demo.sh and scripts/test.sh, in both orders, each
# order on a fresh clone of this repository's committed tree: "tests-first", the tests and then
# the demo; "demo-first", the demo, the tests, the demo again. Each demo runs headless
# (QT_QPA_PLATFORM=offscreen) until the program has been up for a few seconds, and is then ended.
# Prints each step's output and time; fails on the first step that fails or on a demo run after
# the tests that takes longer than a quick build should.
# Usage: check-readme-commands.sh [tests-first|demo-first]   (both orders, one after the other,
# unless told)
# The tests-first order runs every test; the tests of the demo-first order are narrowed to a few
# that start the program (KORVANE_TESTS), the build staying whole. CI runs tests-first as its GCC
# leg and demo-first after it, whose compiles are then hits of the shared compiler cache: each
# clone still builds on its own from nothing.
set -euo pipefail
orders=("$@")
[ ${#orders[@]} -gt 0 ] || orders=(tests-first demo-first)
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

# demo CLONE: runs the demo until its program has run for 3 s, then ends it; sets demo_seconds to
# the seconds until the program started.
demo() {
  local clone="$1" start=$SECONDS
  QT_QPA_PLATFORM=offscreen bash "$clone/scripts/run-demo.sh" </dev/null &
  demo_pid=$!
  # run-demo.sh ends by exec'ing the program, in the same process.
  local program="$clone/build/bin/korvane"
  while [ "$(readlink "/proc/$demo_pid/exe" 2>/dev/null || true)" != "$program" ]; do
    if ! kill -0 "$demo_pid" 2>/dev/null; then
      wait "$demo_pid" || true
      demo_pid=""
      echo "the demo ended before its program started" >&2
      return 1
    fi
    if [ $((SECONDS - start)) -gt "$longest_seconds" ]; then
      echo "the demo's program had not started after $longest_seconds s" >&2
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
    echo "the demo's program ended by itself (status $status)" >&2
    return 1
  fi
  kill "$demo_pid"
  wait "$demo_pid" 2>/dev/null || true
  demo_pid=""
  [ -s "$clone/demo/Korvane.db" ] || { echo "the demo wrote no demo/Korvane.db" >&2; return 1; }
}

# tests CLONE TESTS: scripts/test.sh, the tests narrowed to the ctest expression TESTS if not empty.
tests() {
  KORVANE_TESTS="$2" bash "$1/scripts/test.sh" </dev/null || { echo "scripts/test.sh failed" >&2; return 1; }
}

# order NAME TESTS STEP...: a fresh clone, then each step (demo or tests) in turn.
order() {
  local name="$1" narrowed="$2" clone="$work/$1"
  shift 2
  git clone --quiet "$root" "$clone"
  local previous=""
  for step in "$@"; do
    local start=$SECONDS
    if [ "$step" = demo ]; then
      demo "$clone"
      echo "$name: run-demo.sh up in $demo_seconds s${previous:+ (after $previous)}"
      if [ -n "$previous" ] && [ "$demo_seconds" -gt "$quick_seconds" ]; then
        echo "$name: the demo after $previous took $demo_seconds s, more than $quick_seconds s" >&2
        return 1
      fi
    else
      tests "$clone" "$narrowed"
      echo "$name: test.sh passed in $((SECONDS - start)) s${previous:+ (after $previous)}"
    fi
    previous="$step"
  done
  rm -rf "$clone"
}

for name in "${orders[@]}"; do
  case "$name" in
    tests-first) order tests-first "${KORVANE_TESTS:-}" tests demo ;;
    demo-first) order demo-first "${KORVANE_TESTS-^tst_(startup|commandline)\$}" demo tests demo ;;
    *) echo "usage: $0 [tests-first|demo-first]" >&2; exit 2 ;;
  esac
done
echo "the README's commands work in ${orders[*]} order"
