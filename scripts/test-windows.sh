#!/usr/bin/env bash
# Tests what scripts/build-windows.sh built: under Wine, in a Wine prefix of its own
# (build-windows/wine) and a Japanese locale (ANSI code page 932), runs every test built for
# Windows headless, installs the installer silently, starts the installed program on a demo
# database under Xvfb until its window "Meridel - <database>" is up, and uninstalls it again.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$root/build-windows"
ls "$build"/korvane-*-win64.exe >/dev/null 2>&1 ||
  { echo "nothing built in $build: run scripts/build-windows.sh first" >&2; exit 1; }
qt="$(bash "$root/scripts/windows/build-qt.sh")"
jobs="$(bash "$root/scripts/jobs.sh")"

export WINEPREFIX="$build/wine" WINEARCH=win64 WINEDEBUG=-all
# No prompts for Wine's .NET and HTML engines, which nothing here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
# Nor Wine's menu entries in the Linux user's menus for the installer's Start menu entries.
WINEDLLOVERRIDES+=";winemenubuilder.exe=d"
export LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8
unset DISPLAY
# One wineserver for the whole run (a test's own would linger and hold ctest's output pipe).
mkdir -p "$WINEPREFIX"
wineserver -k 2>/dev/null || true
wineserver -p
trap 'wineserver -k || true' EXIT
wineboot --init >/dev/null 2>&1
# A test that changes its folder to C: would resolve /tmp as C:\tmp.
[ -e "$WINEPREFIX/drive_c/tmp" ] || ln -s /tmp "$WINEPREFIX/drive_c/tmp"
# The Japanese font, for the window's texts; for the offscreen tests, which read no Windows
# fonts, the same fonts as on Linux.
ln -sf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc "$WINEPREFIX/drive_c/windows/Fonts/"
fonts="$WINEPREFIX/drive_c/fonts"
mkdir -p "$fonts"
ln -sf /usr/share/fonts/truetype/dejavu/*.ttf /usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc \
  "$fonts/"
export WINEQT_QPA_FONTDIR='C:\fonts'

# The Qt and MinGW libraries of the build tree, found through the Windows PATH.
libraries=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
WINEPATH=""
for folder in "${libraries[@]}"; do WINEPATH+="$(winepath -w "$folder");"; done
export WINEPATH

echo "running the Windows tests under Wine, $jobs at a time"
(cd "$build" && ctest --output-on-failure -j"$jobs")

# --- The registry before installing, to compare with after uninstalling.
# The keys and value names of a registry export (regedit writes UTF-16), one a line, sorted.
registry_names() {
  iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r' | awk '
    /^\[/ { key = $0; print key; next }
    /^"/ { match($0, /^"([^"\\]|\\.)*"=/); print key " " substr($0, 1, RLENGTH - 1); next }
    /^@=/ { print key " @" }' | sort -u
}
registry="$(mktemp -d)"
trap 'wineserver -k || true; rm -rf "$registry"' EXIT
wine regedit /E "$(winepath -w "$registry/before.reg")"
# ---

# The installer, silently; then the installed program under Xvfb on a demo database.
installer="$(ls "$build"/korvane-*-win64.exe)"
wine "$installer" /S
installed="$WINEPREFIX/drive_c/Program Files/Meridel"
[ -f "$installed/korvane.exe" ] || { echo "not installed: $installed/korvane.exe" >&2; exit 1; }
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Meridel"
[ -f "$start_menu/Meridel.lnk" ] || { echo "no Start menu entry $start_menu/Meridel.lnk" >&2; exit 1; }

demo="$(mktemp -d)"
trap 'wineserver -k || true; rm -rf "$demo" "$registry"' EXIT
wine "$build/bin/make_demo_db.exe" --records 50 --output "$(winepath -w "$demo/Korvane.db")"
# A fresh wineserver that knows the display: the tests' one started Wine's desktop without it.
wineserver -k || true
wineserver -w
exec 4< <(exec Xvfb -displayfd 1 -screen 0 1366x768x24 -nolisten tcp)
xvfb_pid=$!
read -r display <&4
export DISPLAY=":$display"
wine "$installed/korvane.exe" "$(winepath -w "$demo")" &
program=$!
shown=""
for _ in $(seq 120); do
  if xwininfo -root -tree | grep -q '"Meridel - '; then
    shown=yes
    break
  fi
  sleep 0.5
done
wineserver -k || true
wait "$program" || true
[ -n "$shown" ] || { echo "the installed program showed no window titled \"Meridel - ...\"" >&2; exit 1; }
echo "installed program: window \"Meridel - ...\" shown"

# --- The installed program as a user gets it: Qt's Japanese translations beside it, an icon and
# version information in korvane.exe, Qt's texts in Japanese and the window icon when it runs,
# and a folder named outside code page 932 opened from the UTF-16 command line.
fail() { echo "installed program: $*" >&2; exit 1; }
for file in qt.conf translations/qt_ja.qm translations/qtbase_ja.qm translations/qtmultimedia_ja.qm; do
  [ -s "$installed/$file" ] || fail "no $file in $installed"
done
resources="$(wrestool -l "$installed/korvane.exe")"
grep -q 'type=group_icon' <<<"$resources" || fail "korvane.exe has no icon: $resources"
wrestool -x --type=group_icon "$installed/korvane.exe" >"$demo/korvane.ico"
icon_sizes="$(icotool -l "$demo/korvane.ico")"
for size in 16 32 48 256; do
  grep -q -- "--width=$size --height=$size" <<<"$icon_sizes" || fail "no ${size}px icon: $icon_sizes"
done
version="$(wrestool -x --raw --type=version "$installed/korvane.exe" | strings -e l)"
version_number="$(sed -n 's/^project(Korvane VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
for text in ProductName Meridel ProductVersion "$version_number"; do
  grep -qx "$text" <<<"$version" || fail "korvane.exe's version information lacks $text: $version"
done
echo "installed program: translations, icon (sizes 16 to 256) and version $version_number present"

beyond_code_page='C:\𠮷田 データ'
mkdir -p "$WINEPREFIX/drive_c/𠮷田 データ"
cp "$demo/Korvane.db" "$WINEPREFIX/drive_c/𠮷田 データ/"
# The program with the UI probe linked in, run from the installed folder with its files.
cp "$build/bin/korvane_probed.exe" "$installed/"
mkdir "$demo/probe"
KORVANE_PROBE_OUTPUT="$(winepath -w "$demo/probe")" timeout 180 \
  wine "$installed/korvane_probed.exe" "$beyond_code_page" || true
rm "$installed/korvane_probed.exe"
report="$(cat "$demo/probe/report.txt" 2>/dev/null || true)"
for line in "rows 50" "folder C:/𠮷田 データ" "yes-button はい(&Y)" "icon 64x64"; do
  grep -qxF "$line" <<<"$report" || fail "the probe's report lacks \"$line\": $report"
done
echo "installed program: opens $beyond_code_page, Qt's texts in Japanese, window icon drawn"

# Started as its Start menu entry starts it (no argument, the installed folder as its working
# folder, which holds no database), the program asks for one and opens the chosen database; the
# dialog's folder is remembered in the user's registry, which the uninstaller clears below.
mkdir "$demo/start-menu"
cp "$build/bin/korvane_probed.exe" "$installed/"
(cd "$installed" && KORVANE_PROBE_OUTPUT="$(winepath -w "$demo/start-menu")" \
  KORVANE_PROBE_ANSWER="$beyond_code_page\Korvane.db" timeout 180 wine ./korvane_probed.exe) || true
rm "$installed/korvane_probed.exe"
report="$(cat "$demo/start-menu/report.txt" 2>/dev/null || true)"
for line in "rows 50" "folder C:/𠮷田 データ"; do
  grep -qxF "$line" <<<"$report" || fail "started as from the Start menu, the report lacks \"$line\": $report"
done
grep -q '^dialog データベースを開く|' <<<"$report" ||
  fail "started as from the Start menu, no dialog データベースを開く: $report"
echo "installed program: started as from the Start menu, asks for the database and opens it"

# The installer speaks Japanese on a system of another language too (here Wine's English).
wineserver -k || true
LANG=C.UTF-8 LC_ALL=C.UTF-8 wine "$installer" &
installer_run=$!
title=""
for _ in $(seq 60); do
  title="$(xwininfo -root -tree | grep -o '"Meridel [^"]*"' | head -n 1 || true)"
  [ -z "$title" ] || break
  sleep 0.5
done
wineserver -k || true
wait "$installer_run" || true
[ "$title" = '"Meridel セットアップ"' ] || fail "the installer's window under an English locale: $title"
echo "installer: Japanese under an English locale ($title)"
kill "$xvfb_pid" 2>/dev/null || true

# What the program's use leaves in the user's registry, for the uninstaller to remove: the folder
# Qt's file dialog last showed and the program's settings.
wine reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited \
  /d 'file:///C:/𠮷田 データ' /f >/dev/null
wine reg add 'HKCU\Software\Meridel\Meridel' /v lastFolder /d "$beyond_code_page" /f >/dev/null
# ---

# The uninstaller leaves nothing of the program behind.
wine "$installed/Uninstall.exe" /S
for _ in $(seq 60); do
  [ -e "$installed" ] || break
  sleep 0.5
done
for left in "$installed" "$start_menu"; do
  [ ! -e "$left" ] || { echo "left behind after uninstalling:" >&2; find "$left" >&2; exit 1; }
done
echo "uninstalled: nothing left in $installed or $start_menu"

# --- Nor anything in the registry.
wine regedit /E "$(winepath -w "$registry/after.reg")"
registry_names "$registry/before.reg" >"$registry/before.txt"
registry_names "$registry/after.reg" >"$registry/after.txt"
# Not the program's: the devices and the display that Wine set up for the run (the machine's
# hardware and system keys, where the uninstaller also leaves its copy of itself in the temporary
# folder for Windows to delete at its next start; the network cards, which Wine lists once the
# machine's adapters are first asked for) and Wine's own state.
network_cards='Microsoft\\Windows NT\\CurrentVersion\\NetworkCards[]\\]'
left="$(comm -13 "$registry/before.txt" "$registry/after.txt" |
  grep -v -e '^\[HKEY_LOCAL_MACHINE\\Hardware[]\\]' -e '^\[HKEY_LOCAL_MACHINE\\System[]\\]' \
    -e "^\\[HKEY_LOCAL_MACHINE\\\\Software\\\\$network_cards" \
    -e "^\\[HKEY_LOCAL_MACHINE\\\\Software\\\\Wow6432Node\\\\$network_cards" \
    -e '^\[HKEY_USERS\\[^]\\]*\\Software\\Wine[]\\]' || true)"
[ -z "$left" ] || { echo "left in the registry after uninstalling:" >&2; echo "$left" >&2; exit 1; }
echo "uninstalled: the registry holds no key or value that it did not hold before installing"
# ---

# The .db offer, read from the registry: a silent install makes none; /OFFERDB makes it, and the
# uninstaller takes it out again. Without the display, whose server has ended.
wineserver -k || true
unset DISPLAY
offer_key='HKLM\Software\Classes\.db\OpenWithProgids'
program_key='HKLM\Software\Classes\Meridel.Database\shell\open\command'
has_offer() {
  wine reg query "$offer_key" /v Meridel.Database /reg:64 >/dev/null 2>&1 ||
    wine reg query "$program_key" /reg:64 >/dev/null 2>&1
}
wine "$installer" /S
! has_offer || { echo "a silent install made the .db offer" >&2; exit 1; }
wine "$installer" /S /OFFERDB
wine reg query "$offer_key" /v Meridel.Database /reg:64 >/dev/null ||
  { echo "no Meridel.Database in $offer_key after an install with /OFFERDB" >&2; exit 1; }
command="$(wine reg query "$program_key" /ve /reg:64 | tr -d '\r')"
[[ "$command" == *'\Meridel\korvane.exe" "%1"'* ]] ||
  { echo "$program_key does not open korvane.exe: $command" >&2; exit 1; }
echo "installed with /OFFERDB: .db files offer Meridel ($offer_key)"
wine "$installed/Uninstall.exe" /S
for _ in $(seq 60); do
  has_offer || break
  sleep 0.5
done
! has_offer || { echo "the uninstaller left the .db offer in the registry" >&2; exit 1; }
echo "uninstalled: no .db offer left"
