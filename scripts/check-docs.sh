#!/usr/bin/env bash
# Fails when the manual's links do not lead anywhere: every relative link and picture of README.md
# and docs/*.md must name an existing file, every #anchor a heading of its file (as GitHub names
# headings), every chapter in docs/ must be linked from the README, and the README must show the
# two commands that scripts/check-readme-commands.sh runs within its first 60 lines.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
wrong=0
fail() {
  echo "$1" >&2
  wrong=1
}

# anchors FILE: the anchor of each heading outside code blocks, lower case, punctuation dropped,
# spaces as hyphens; a repeated heading gets -1, -2, ...
anchors() {
  perl -CSD -ne '
    if (/^```/) { $code = !$code; next }
    next if $code || !/^#+\s+(.*?)\s*#*\s*$/;
    my $anchor = lc $1;
    $anchor =~ s/[^\p{L}\p{N}\p{M} _-]//g;
    $anchor =~ s/ /-/g;
    print $seen{$anchor}++ ? "$anchor-" . ($seen{$anchor} - 1) : $anchor, "\n";
  ' "$1"
}

for file in README.md docs/*.md; do
  folder="$(dirname "$file")"
  while IFS= read -r target; do
    case "$target" in http://* | https://* | mailto:*) continue ;; esac
    path="${target%%#*}"
    anchor=""
    [[ "$target" == *"#"* ]] && anchor="${target#*#}"
    if [ -z "$path" ]; then
      path="$file"
    else
      path="$folder/$path"
    fi
    if [ ! -e "$path" ]; then
      fail "$file: the link ($target) names no file"
    elif [ -n "$anchor" ] && ! anchors "$path" | grep -qxF -- "$anchor"; then
      fail "$file: the link ($target) names no heading of $path"
    fi
  done < <(grep -o '](\([^)]*\))' "$file" | sed 's/^](\(.*\))$/\1/; s/ .*//')
done

for chapter in docs/*.md; do
  grep -qF "](${chapter})" README.md || grep -qF "](${chapter}#" README.md ||
    fail "README.md does not link to $chapter"
done

for command in "bash scripts/run-demo.sh" "bash scripts/test.sh"; do
  head -n 60 README.md | grep -qxF -- "$command" ||
    fail "README.md does not show the command '$command' on a line of its own within its first 60 lines"
done

[ "$wrong" -eq 0 ] || { echo "the manual's links must lead to a file and a heading of it" >&2; exit 1; }
