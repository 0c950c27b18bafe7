#!/usr/bin/env bash
# Prints how many compile jobs this machine can run side by side: one a core, at most one per
# 1.5 GB of available memory, at least one. KORVANE_JOBS overrides it.
set -euo pipefail
if [ -n "${KORVANE_JOBS:-}" ]; then
  echo "$KORVANE_JOBS"
  exit 0
fi
cores="$(nproc)"
available_kb="$(awk '/^MemAvailable:/ { print $2; exit }' /proc/meminfo)"
by_memory=$((available_kb / 1536000))
jobs=$((cores < by_memory ? cores : by_memory))
echo $((jobs > 0 ? jobs : 1))
