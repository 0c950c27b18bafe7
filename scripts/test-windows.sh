#!/usr/bin/env bash
# Tests what scripts/build-windows.sh built: under Wine, in a Wine prefix of its own
# (build-windows/wine) and a Japanese locale (ANSI code page 932), runs every test built for
# Windows headless, installs the installer silently, starts the installed program on a demo
# database under Xvfb until its window "Meridel" is up, and uninstalls it again.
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

# The installer, silently; then the installed program under Xvfb on a demo database.
installer="$(ls "$build"/korvane-*-win64.exe)"
wine "$installer" /S
installed="$WINEPREFIX/drive_c/Program Files/Meridel"
[ -f "$installed/korvane.exe" ] || { echo "not installed: $installed/korvane.exe" >&2; exit 1; }
start_menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Meridel"
[ -f "$start_menu/Meridel.lnk" ] || { echo "no Start menu entry $start_menu/Meridel.lnk" >&2; exit 1; }

demo="$(mktemp -d)"
trap 'wineserver -k || true; rm -rf "$demo"' EXIT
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
  if xwininfo -root -tree | grep -q '"Meridel"'; then
    shown=yes
    break
  fi
  sleep 0.5
done
wineserver -k || true
wait "$program" || true
kill "$xvfb_pid" 2>/dev/null || true
[ -n "$shown" ] || { echo "the installed program showed no window titled Meridel" >&2; exit 1; }
echo "installed program: window \"Meridel\" shown"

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
