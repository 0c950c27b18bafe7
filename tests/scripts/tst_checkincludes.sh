#!/usr/bin/env bash
# scripts/check-includes.sh run on copies of the source tree: it passes on the tree as it is and
# fails, naming the file or folder, on each wrong way planted in a copy.
set -euo pipefail
source_tree="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/tree"
tar -C "$source_tree" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/tree" -xf -

# Each case: a file of the copy, the line added to it, and what the failure names ("" for a pass).
cases=(
  "unchanged||"
  "records on charts|records/maintable.cpp|#include \"charts/painter.h\"|records/maintable.cpp"
  "records header on charts|records/maintable.h|#include <charts/painter.h>|records/maintable.h"
  "up by a relative path|records/quantity.cpp|#include \"../charts/painter.h\"|records/quantity.cpp"
  "charts on the window|charts/painter.cpp|#include \"app/korvane.h\"|charts/painter.cpp"
  "situation on export|situation/situationtally.cpp|#include \"export/tablecsv.h\"|situation/situationtally.cpp"
  "a tool on the window|tools/demodatabase.cpp|#include \"app/messages.h\"|tools/demodatabase.cpp"
  "a folder in no layer|newwindow/newwindow.cpp|#include \"records/quantity.h\"|newwindow/"
)
failed=0
for entry in "${cases[@]}"; do
  IFS='|' read -r name file line expected <<<"$entry"
  copy="$work/$(echo "$name" | tr ' ' _)"
  cp -a "$work/tree" "$copy"
  if [ -n "$file" ]; then
    mkdir -p "$copy/$(dirname "$file")"
    echo "$line" >>"$copy/$file"
  fi
  status=0
  output="$(bash "$copy/scripts/check-includes.sh" 2>&1)" || status=$?
  if [ -z "$expected" ]; then
    if [ "$status" -eq 0 ]; then echo "PASS $name"; else
      echo "FAIL $name: exit $status: $output"
      failed=1
    fi
  elif [ "$status" -eq 0 ]; then
    echo "FAIL $name: passed"
    failed=1
  elif [[ "$output" != *"$expected"* ]]; then
    echo "FAIL $name: the message does not name $expected: $output"
    failed=1
  else
    echo "PASS $name"
  fi
done
exit "$failed"
