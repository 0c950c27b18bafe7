#!/usr/bin/env bash
# Fails when an include between folders points the wrong way. The folders stand in one order,
# bottom to top, and a file may include its own folder and the folders below it only:
#
#   records        the records, the search and the result table
#   inference      tests, intervals and fits of plain numbers (no Qt)
#   distributions  distributions and statistics of the listed records
#   recipes        the recipe files: what to show and what to save
#   charts         the charts (a chart draws a pinned listing's distribution)
#   situation      the situation tally
#   export         the CSV and time-series files
#   video          the fall's video
#   figures        the figures for print
#   recordings     the fall's recordings, skeleton and their window
#   groups         the listed records in groups, compared
#   scatter        one quantity against another, fitted
#   tools          the demo database and the reference figures
#   app            the main window, its panels and the start-up, on top
#
# A new window's folder goes in after video, below tools and app. Every .h and .cpp of every
# folder is checked, "../" includes too; a folder of sources that is in no layer is an error. The
# tests and benchmarks, above all of them, are not looked at.
set -euo pipefail
layers=(records inference distributions recipes charts situation export video figures recordings groups scatter tools app)
unlayered=(tests bench)
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

# Each folder's place in the order.
declare -A layer
for i in "${!layers[@]}"; do layer[${layers[$i]}]=$i; done

wrong=0
for folder in */; do
  folder="${folder%/}"
  case "$folder" in build*) continue ;; esac
  [[ " ${layers[*]} ${unlayered[*]} " == *" $folder "* ]] && continue
  if [ -n "$(find "$folder" \( -name '*.cpp' -o -name '*.h' \) -print -quit)" ]; then
    echo "$folder/ holds sources but is in no layer of scripts/check-includes.sh" >&2
    wrong=1
  fi
done

while IFS= read -r -d '' file; do
  folder="${file%%/*}"
  own="${layer[$folder]}"
  while IFS= read -r included; do
    # An include next to the file ("painter.h", "../charts/painter.h") names a path from there.
    path="$included"
    if [ -e "${file%/*}/$included" ]; then
      path="$(realpath -m --relative-to=. "${file%/*}/$included")"
    fi
    target="${path%%/*}"
    [ "$path" != "$target" ] && [ -d "$target" ] || continue
    [ -n "${layer[$target]:-}" ] && [ "${layer[$target]}" -le "$own" ] && continue
    echo "$file includes $included" >&2
    wrong=1
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*["<]\([^">]*\)[">].*/\1/p' "$file")
done < <(find "${layers[@]}" \( -name '*.cpp' -o -name '*.h' \) -print0)
[ "$wrong" -eq 0 ] || {
  echo "includes between folders must point down the order of scripts/check-includes.sh (see docs/design.md, Code layout)" >&2
  exit 1
}
