#!/usr/bin/env bash
# Tests what scripts/build-windows.sh built: under Wine, in a Wine prefix of its own
# (build-windows/wine), a Japanese locale (ANSI code page 932) and the fonts of a Japanese Windows
# in kind, runs every test built for Windows headless; reads the manifests back; installs the
# installer silently for every user and for the user alone, starts the installed program on demo
# databases (on a display of scripts/with-display.sh until its window "Meridel - <database>" is
# up), checks what each install wrote and that uninstalling leaves nothing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# The whole run on a display of its own, which only the steps that show windows use.
if [ -z "${KORVANE_WINDOWS_DISPLAY:-}" ]; then
  KORVANE_WINDOWS_DISPLAY=yes exec bash "$root/scripts/with-display.sh" --size 1366x768 \
    bash "${BASH_SOURCE[0]}" "$@"
fi
display="$DISPLAY"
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
# The fonts a Japanese Windows has in kind: one sans-serif Latin family, DejaVu Sans, and one CJK
# family, Noto Sans CJK (a collection whose first face is Noto Sans CJK JP, as MS Gothic's holds
# its kin), each in regular and bold; in Windows' font folder for the window's texts, and alone in
# C:\fonts for the offscreen tests, which read no Windows fonts. The default font is then DejaVu
# Sans, in which the charts' font-dependent test rows were measured: none may skip.
fonts="$WINEPREFIX/drive_c/fonts"
rm -rf "$fonts"
mkdir -p "$fonts"
for font in /usr/share/fonts/truetype/dejavu/DejaVuSans{,-Bold,-Oblique,-BoldOblique}.ttf \
  /usr/share/fonts/opentype/noto/NotoSansCJK-{Regular,Bold}.ttc; do
  [ -f "$font" ] || { echo "missing font $font (scripts/install-deps.sh installs it)" >&2; exit 1; }
  ln -sf "$font" "$fonts/"
  ln -sf "$font" "$WINEPREFIX/drive_c/windows/Fonts/"
done
export WINEQT_QPA_FONTDIR='C:\fonts'

# The Qt and MinGW libraries of the build tree, found through the Windows PATH.
libraries=("$qt/bin" "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
  "$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")
WINEPATH=""
for folder in "${libraries[@]}"; do WINEPATH+="$(winepath -w "$folder");"; done
export WINEPATH

echo "running the Windows tests under Wine, $jobs at a time"
(cd "$build" && ctest --output-on-failure -j"$jobs")
# Every font-dependent row ran: a row that cannot says so as a skip naming the font it needs.
skipped="$(cd "$build" && ctest -R '^tst_painter2$' --verbose | grep -E '(^|: )SKIP ' || true)"
[ -z "$skipped" ] || { echo "font-dependent rows skipped under Wine's fonts:" >&2; echo "$skipped" >&2; exit 1; }
echo "the charts' font-dependent rows ran in Wine's fonts"

# What an earlier run that stopped halfway left installed goes first (the installs' paths below).
for leftover in "$WINEPREFIX/drive_c/Program Files/Meridel" \
  "$WINEPREFIX/drive_c/users/$(whoami)/AppData/Local/Programs/Meridel"; do
  [ -f "$leftover/Uninstall.exe" ] || continue
  echo "uninstalling what an earlier run left in $leftover"
  wine "$leftover/Uninstall.exe" /S
  for _ in $(seq 60); do
    [ -e "$leftover" ] || break
    sleep 0.5
  done
done

# --- The registry before installing, to compare with after each uninstall.
# The keys and value names of a registry export (regedit writes UTF-16), one a line, sorted.
registry_names() {
  iconv -f UTF-16LE -t UTF-8 "$1" | tr -d '\r' | awk '
    /^\[/ { key = $0; print key; next }
    /^"/ { match($0, /^"([^"\\]|\\.)*"=/); print key " " substr($0, 1, RLENGTH - 1); next }
    /^@=/ { print key " @" }' | sort -u
}
registry="$(mktemp -d)"
demo="$(mktemp -d)"
trap 'wineserver -k || true; rm -rf "$demo" "$registry"' EXIT
wine regedit /E "$(winepath -w "$registry/before.reg")"
registry_names "$registry/before.reg" >"$registry/before.txt"
# ---

fail() { echo "$*" >&2; exit 1; }
installer="$(ls "$build"/korvane-*-win64.exe)"
echo "installer: $(stat -c %s "$installer") bytes"

# --- The installer runs with the rights its user has (no administrator rights asked of a user
# who has none), and the program as its starter does, long paths and each monitor's scaling taken.
installer_level="$(wrestool -x --raw --type=24 "$installer" | grep -o 'requestedExecutionLevel level="[a-zA-Z]*"' || true)"
[ "$installer_level" = 'requestedExecutionLevel level="highestAvailable"' ] ||
  fail "the installer's manifest asks for: $installer_level"
program_manifest="$(wrestool -x --raw --type=24 --name=1 "$build/bin/korvane.exe" | tr -d '\r')"
for element in '<requestedExecutionLevel level="asInvoker" uiAccess="false"/>' \
  '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>' \
  '<dpiAwareness xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">PerMonitorV2</dpiAwareness>'; do
  grep -qF "$element" <<<"$program_manifest" || fail "korvane.exe's manifest lacks $element: $program_manifest"
done
echo "manifests: the installer with its user's rights (highestAvailable), korvane.exe asInvoker, longPathAware, PerMonitorV2"
# ---

# The two ways to install: for every user of the PC (/AllUsers; Wine's user is an administrator)
# and for the user alone (/CurrentUser), each with its folder, Start menu and registry.
windows_folder() { winepath -u "$(wine cmd /c echo "%$1%" | tr -d '\r')"; }
vendor_key='Software\Korvane maintainers\Meridel'
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Meridel'
programs="Microsoft/Windows/Start Menu/Programs/Meridel"
declare -A folder_of=([AllUsers]="$WINEPREFIX/drive_c/Program Files/Meridel"
  [CurrentUser]="$(windows_folder LOCALAPPDATA)/Programs/Meridel")
declare -A start_menu_of=([AllUsers]="$(windows_folder ProgramData)/$programs"
  [CurrentUser]="$(windows_folder APPDATA)/$programs")
declare -A root_of=([AllUsers]=HKLM [CurrentUser]=HKCU)
declare -A other_of=([AllUsers]=CurrentUser [CurrentUser]=AllUsers)
has_key() { wine reg query "$1" /reg:64 >/dev/null 2>&1; }

# installed_as MODE: what an install in MODE wrote, and that it wrote nothing where the other
# mode installs.
installed_as() {
  local mode="$1" other="${other_of[$1]}" key
  [ -f "${folder_of[$mode]}/korvane.exe" ] || fail "$mode: not installed: ${folder_of[$mode]}/korvane.exe"
  [ -f "${start_menu_of[$mode]}/Meridel.lnk" ] || fail "$mode: no Start menu entry ${start_menu_of[$mode]}/Meridel.lnk"
  [ ! -e "${folder_of[$other]}" ] || fail "$mode: files in ${folder_of[$other]}"
  [ ! -e "${start_menu_of[$other]}" ] || fail "$mode: a Start menu entry in ${start_menu_of[$other]}"
  for key in "$vendor_key" "$uninstall_key"; do
    has_key "${root_of[$mode]}\\$key" || fail "$mode: no ${root_of[$mode]}\\$key"
    ! has_key "${root_of[$other]}\\$key" || fail "$mode: wrote ${root_of[$other]}\\$key"
  done
  local written
  written="$(wine reg query "${root_of[$mode]}\\$vendor_key" /ve /reg:64 | tr -d '\r')"
  [[ "$written" == *"$(winepath -w "${folder_of[$mode]}")"* ]] ||
    fail "$mode: ${root_of[$mode]}\\$vendor_key names another folder: $written"
  echo "$mode: installed into $(winepath -w "${folder_of[$mode]}"), Start menu and ${root_of[$mode]} keys"
}

# probe MODE NAME PATH: runs the program with the UI probe linked in from MODE's installed folder,
# with that folder's libraries, plug-ins and translations, on PATH; its report in $demo/NAME.
probe() {
  local installed="${folder_of[$1]}"
  mkdir -p "$demo/$2"
  cp "$build/bin/korvane_probed.exe" "$installed/"
  KORVANE_PROBE_OUTPUT="$(winepath -w "$demo/$2")" timeout 180 \
    wine "$installed/korvane_probed.exe" "$3" || true
  rm "$installed/korvane_probed.exe"
  cat "$demo/$2/report.txt" 2>/dev/null || true
}

# uninstall MODE: the uninstaller leaves no file, Start menu entry or registry key or value of
# the program; first it writes what the program's use leaves in the user's registry: the folder
# Qt's file dialog last showed and the program's settings.
uninstall() {
  local mode="$1" installed="${folder_of[$1]}" start_menu="${start_menu_of[$1]}"
  wine reg add 'HKCU\Software\QtProject\OrganizationDefaults\FileDialog' /v lastVisited \
    /d 'file:///C:/𠮷田 データ' /f >/dev/null
  wine reg add 'HKCU\Software\Meridel\Meridel' /v lastFolder /d "$beyond_code_page" /f >/dev/null
  # The uninstaller runs on from a copy of itself.
  wine "$installed/Uninstall.exe" /S
  for _ in $(seq 60); do
    [ -e "$installed" ] || [ -e "$start_menu" ] || break
    sleep 0.5
  done
  for left in "$installed" "$start_menu"; do
    [ ! -e "$left" ] || { echo "$mode: left behind after uninstalling:" >&2; find "$left" >&2; exit 1; }
  done
  echo "$mode: uninstalled, nothing left in $(winepath -w "$installed") or the Start menu"
  wine regedit /E "$(winepath -w "$registry/after.reg")"
  registry_names "$registry/after.reg" >"$registry/after.txt"
  # Not the program's: the devices and the display that Wine set up for the run (the machine's
  # hardware and system keys, where the uninstaller also leaves its copy of itself in the
  # temporary folder for Windows to delete at its next start; the network cards, which Wine lists
  # once the machine's adapters are first asked for) and Wine's own state.
  local network_cards='Microsoft\\Windows NT\\CurrentVersion\\NetworkCards[]\\]' left
  left="$(comm -13 "$registry/before.txt" "$registry/after.txt" |
    grep -v -e '^\[HKEY_LOCAL_MACHINE\\Hardware[]\\]' -e '^\[HKEY_LOCAL_MACHINE\\System[]\\]' \
      -e "^\\[HKEY_LOCAL_MACHINE\\\\Software\\\\$network_cards" \
      -e "^\\[HKEY_LOCAL_MACHINE\\\\Software\\\\Wow6432Node\\\\$network_cards" \
      -e '^\[HKEY_USERS\\[^]\\]*\\Software\\Wine[]\\]' || true)"
  [ -z "$left" ] || { echo "$mode: left in the registry after uninstalling:" >&2; echo "$left" >&2; exit 1; }
  echo "$mode: the registry holds no key or value that it did not hold before installing"
}

# --- For every user, silently; then the installed program under Xvfb on a demo database.
wine "$installer" /S /AllUsers
installed_as AllUsers
installed="${folder_of[AllUsers]}"

# Every DLL and plug-in of the install, and the program, without debug sections.
while IFS= read -r -d '' binary; do
  ! x86_64-w64-mingw32-objdump -h "$binary" | grep -q ' \.debug' ||
    fail "debug sections in $binary: $(x86_64-w64-mingw32-objdump -h "$binary" | grep -c ' \.debug')"
done < <(find "$installed" \( -name '*.dll' -o -name '*.exe' \) -print0)
echo "installed: $(find "$installed" -name '*.dll' | wc -l) DLLs and the program, none with .debug sections ($(du -sk "$installed" | cut -f1) KB)"

wine "$build/bin/make_demo_db.exe" --records 50 --output "$(winepath -w "$demo/Korvane.db")"
# A fresh wineserver that knows the display: the tests' one started Wine's desktop without it.
wineserver -k || true
wineserver -w
export DISPLAY="$display"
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
[ -n "$shown" ] || fail "the installed program showed no window titled \"Meridel - ...\""
echo "installed program: window \"Meridel - ...\" shown"

# --- The installed program as a user gets it: Qt's Japanese translations beside it, an icon and
# version information in korvane.exe, Qt's texts in Japanese and the window icon when it runs,
# and a folder named outside code page 932 opened from the UTF-16 command line.
for file in qt.conf translations/qt_ja.qm translations/qtbase_ja.qm translations/qtmultimedia_ja.qm; do
  [ -s "$installed/$file" ] || fail "installed program: no $file in $installed"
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
[ "$(wrestool -x --raw --type=24 --name=1 "$installed/korvane.exe" | tr -d '\r')" = "$program_manifest" ] ||
  fail "the installed korvane.exe carries another manifest"
echo "installed program: translations, icon (sizes 16 to 256), manifest and version $version_number present"

beyond_code_page='C:\𠮷田 データ'
mkdir -p "$WINEPREFIX/drive_c/𠮷田 データ"
cp "$demo/Korvane.db" "$WINEPREFIX/drive_c/𠮷田 データ/"
report="$(probe AllUsers probe "$beyond_code_page")"
for line in "rows 50" "folder C:/𠮷田 データ" "yes-button はい(&Y)" "icon 64x64"; do
  grep -qxF "$line" <<<"$report" || fail "the probe's report lacks \"$line\": $report"
done
echo "installed program: opens $beyond_code_page, Qt's texts in Japanese, window icon drawn"

# A folder whose path is longer than Windows' 260 characters (MAX_PATH), which the program's
# manifest declares it can take: Wine takes such paths whatever the manifest says.
# (winepath cuts such paths short: the Linux path is made alongside.)
long_path='C:\長いパス'
long_folder="$WINEPREFIX/drive_c/長いパス"
for part in 1 2 3 4 5; do
  name="$(printf 'folder-%d-of-a-research-project-with-a-long-name-%040d' "$part" 0)"
  long_path+="\\$name"
  long_folder+="/$name"
done
mkdir -p "$long_folder"
cp "$demo/Korvane.db" "$long_folder/"
report="$(probe AllUsers long-path "$long_path")"
grep -qxF "rows 50" <<<"$report" ||
  fail "the database in a folder of ${#long_path} characters did not open: $report"
echo "installed program: opens a database in a folder of ${#long_path} characters"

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
uninstall AllUsers

# --- For the user alone: the user's own folder, Start menu and registry; the program runs there.
wine "$installer" /S /CurrentUser
installed_as CurrentUser
report="$(probe CurrentUser current-user "$beyond_code_page")"
grep -qxF "rows 50" <<<"$report" || fail "CurrentUser: the installed program listed no records: $report"
echo "CurrentUser: the installed program opens $beyond_code_page"
wineserver -k || true
unset DISPLAY
uninstall CurrentUser

# --- The .db offer, read from the registry, in each mode: a silent install makes none; /OFFERDB
# makes it where the install went (HKLM or HKCU), and the uninstaller takes it out again.
for mode in AllUsers CurrentUser; do
  root_key="${root_of[$mode]}"
  offer_key="$root_key\\Software\\Classes\\.db\\OpenWithProgids"
  program_key="$root_key\\Software\\Classes\\Meridel.Database\\shell\\open\\command"
  has_offer() {
    wine reg query "$offer_key" /v Meridel.Database /reg:64 >/dev/null 2>&1 || has_key "$program_key"
  }
  wine "$installer" /S "/$mode"
  ! has_offer || fail "$mode: a silent install made the .db offer"
  wine "$installer" /S "/$mode" /OFFERDB
  wine reg query "$offer_key" /v Meridel.Database /reg:64 >/dev/null ||
    fail "$mode: no Meridel.Database in $offer_key after an install with /OFFERDB"
  other_key="${root_of[${other_of[$mode]}]}\\Software\\Classes\\Meridel.Database"
  ! has_key "$other_key" || fail "$mode: the .db offer went to $other_key"
  command="$(wine reg query "$program_key" /ve /reg:64 | tr -d '\r')"
  [[ "$command" == *'\Meridel\korvane.exe" "%1"'* ]] || fail "$mode: $program_key does not open korvane.exe: $command"
  echo "$mode: installed with /OFFERDB, .db files offer Meridel ($offer_key)"
  wine "${folder_of[$mode]}/Uninstall.exe" /S
  for _ in $(seq 60); do
    has_offer || break
    sleep 0.5
  done
  ! has_offer || fail "$mode: the uninstaller left the .db offer in the registry"
  echo "$mode: uninstalled, no .db offer left"
done
