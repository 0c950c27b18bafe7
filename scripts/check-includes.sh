#!/usr/bin/env bash
# Fails when an include between folders points the wrong way. records/ is the bottom and includes
# no other folder; distributions/, situation/, export/ and video/ include only records/ and their
# own folder, charts/ also distributions/ (a chart draws a pinned listing's distribution); the main window's parts (<folder>/korvane*.cpp) sit on top with app/;
# tools/ includes anything but app/. The tests and benchmarks, above all of them, are not looked at.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
wrong=0
while IFS= read -r -d '' file; do
  folder="${file%%/*}"
  case "$(basename "$file")" in korvane*) continue ;; esac
  case "$folder" in
    records) allowed="records" ;;
    distributions | situation | export | video) allowed="records $folder" ;;
    charts) allowed="records distributions charts" ;;
    app) continue ;;
    *) allowed="" ;;
  esac
  while IFS= read -r included; do
    target="${included%%/*}"
    [ -d "$target" ] || continue
    if [ -n "$allowed" ]; then
      [[ " $allowed " == *" $target "* ]] && continue
    elif [ "$target" != app ]; then
      continue
    fi
    echo "$file includes $included" >&2
    wrong=1
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find app records distributions charts situation export video tools \( -name '*.cpp' -o -name '*.h' \) -print0)
[ "$wrong" -eq 0 ] || { echo "includes between folders must point one way (see docs/design.md, Code layout)" >&2; exit 1; }
