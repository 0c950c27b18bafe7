#!/usr/bin/env bash
# Installs what building, running and testing needs on Debian 12 (run as root or with sudo);
# "windows" adds what the Windows build and its tests under Wine need.
# Quick when everything is present: apt is only called for missing packages.
set -euo pipefail

packages=(
  build-essential cmake
  # every build script configures for Ninja and compiles through ccache where they are installed
  ninja-build ccache
  qt6-base-dev libqt6sql6-sqlite
  qt6-multimedia-dev libqt6multimedia6
  # the engine that draws the SVG window icon, and Qt's own texts in Japanese
  qt6-svg-dev libqt6svg6 qt6-translations-l10n
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-libav
  # the fonts the charts were measured in (DejaVu Sans) and the Japanese texts' font
  fonts-dejavu-core fonts-noto-cjk sqlite3
  # the program reads the main table through the SQLite library that Qt's driver uses
  libsqlite3-dev
  # the SHA-256 of the database in the saved pictures: OpenSSL's libcrypto
  libssl-dev
  clang-format
  # a second compiler: the sanitizer build (scripts/test.sh asan) and scripts/clang-build.sh;
  # llvm-symbolizer names the functions and lines of the sanitizers' reports
  clang llvm
  # packaging and its test: cpack's DEB generator (dpkg-shlibdeps, strip), lintian
  dpkg-dev fakeroot file binutils lintian
  # scripts/screenshots.sh: a virtual display with a window manager
  # and the maximized-window test: xprop, and the X libraries it talks to the server with; a
  # session bus for each start (dbus-run-session)
  xvfb xauth openbox x11-utils libx11-dev libxcb1-dev dbus-daemon
  locales
  # tst_commandline: setpriv starts the program without root's file-access capabilities
  util-linux
  # tst_chartimage: pdftotext reads the texts of a saved PDF chart; tst_figures also pdfinfo and
  # pdffonts
  poppler-utils
  # the figures for print and the fall's recordings are drawn with QCustomPlot (GPL-3.0), its
  # Qt 6 library; the fonts that journals take for English figures
  libqcustomplot-dev libqcustomplot2.1-qt6 fonts-liberation2
  # bench_figures compares QCustomPlot with Qt Charts (whose CMake package needs Qt OpenGL's)
  qt6-charts-dev libqt6opengl6-dev
  # tst_recipeschema checks the recipes the program writes against recipes/recipe.schema.json
  python3-jsonschema
)
if [ "${1:-}" = windows ]; then
  packages+=(
    # scripts/build-windows.sh: the cross compiler, the host Qt tools the Windows Qt build runs,
    # the installer maker; tclsh makes SQLite's amalgamation, and Wine's development files hold
    # the Wintab headers that Debian's Qt sources lack
    g++-mingw-w64-x86-64-posix qt6-base-dev-tools qt6-shadertools-dev qt6-shader-baker
    nsis tcl libwine-dev xz-utils
    # the Windows icon, made from the SVG: its bitmaps and the .ico (icoutils also reads the
    # executable's resources back in scripts/test-windows.sh)
    librsvg2-bin icoutils
    # scripts/test-windows.sh
    wine wine64
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
if [ ${#missing[@]} -gt 0 ]; then
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update
  "${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
fi

# Tests format numbers under a C locale whose decimal point is a comma.
locale -a | grep -qx 'de_DE.utf8' || "${sudo_cmd[@]}" localedef -i de_DE -f UTF-8 de_DE.UTF-8
# The Windows tests run under a Japanese locale, whose ANSI code page (932) Wine takes from it.
if [ "${1:-}" = windows ]; then
  locale -a | grep -qx 'ja_JP.utf8' || "${sudo_cmd[@]}" localedef -i ja_JP -f UTF-8 ja_JP.UTF-8
fi
