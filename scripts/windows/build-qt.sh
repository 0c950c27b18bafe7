#!/usr/bin/env bash
# Builds Qt for Windows (x86_64, MinGW-w64) from Debian's own sources of the host's Qt version,
# once: the result is kept under ~/.cache/korvane/, keyed by the versions of every source it
# builds (qtbase, qtshadertools, qtmultimedia, SQLite) and by this file and the toolchain file
# (which hold every build option); later runs only print its folder. SQLite is built as one
# shared library, sqlite3.dll, which Qt's SQL driver and the program both link.
# Prints the Qt prefix on stdout; the build's output goes to the log named on stderr, and a
# failing build prints the end of that log there too. Two runs sharing the cache take turns.
set -euo pipefail

qt_version="$(dpkg-query -W -f='${Version}' qt6-base-dev)"
multimedia_version="$(dpkg-query -W -f='${Version}' qt6-multimedia-dev)"
shadertools_version="$(dpkg-query -W -f='${Version}' qt6-shadertools-dev)"
sqlite_version="$(dpkg-query -W -f='${Version}' libsqlite3-0)"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
recipe="$( (echo "$qt_version $shadertools_version $multimedia_version $sqlite_version"
  cat "$here/build-qt.sh" "$here/../../cmake/mingw-w64-x86_64.cmake") | sha256sum | cut -c1-12)"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/korvane"
prefix="$cache/qt-${qt_version%%[+-]*}-mingw64-$recipe"
mkdir -p "$cache"
exec 9>"$cache/qt-build.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/qt-build-$recipe"
log="$work/build.log"
rm -rf "$work" "$prefix"
mkdir -p "$work"
jobs="$(bash "$here/../jobs.sh")"
echo "Building Qt for Windows once ($jobs parallel jobs, 10 to 40 minutes); log: $log" >&2
exec 3>&1 4>&2 >"$log" 2>&1
trap 'status=$?; if [ $status -ne 0 ]; then echo "Building Qt for Windows failed; the end of $log:" >&4; tail -n 40 "$log" >&4; fi' EXIT
mingw=/usr/x86_64-w64-mingw32

# Debian's source packages, fetched through a source list of our own: the system's apt setup stays
# untouched, and the archive is the one the machine already uses.
apt_dir="$work/apt"
mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
suite="$(. /etc/os-release && echo "$VERSION_CODENAME")"
uris="$(apt-get indextargets --format '$(REPO_URI) $(RELEASE)' 'Identifier: Packages' \
  | awk -v suite="$suite" '$2 == suite { print $1; exit }')"
[ -n "$uris" ] || { echo "no Debian archive for $suite in the apt configuration" >&2; exit 1; }
printf 'Types: deb-src\nURIs: %s\nSuites: %s\nComponents: main\nSigned-By: %s\n' \
  "$uris" "$suite" /usr/share/keyrings/debian-archive-keyring.gpg >"$apt_dir/sources.list.d/src.sources"
apt_options=(-o Dir::Etc::SourceList=/dev/null -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache" -o APT::Sandbox::User=root)
cd "$work"
apt-get "${apt_options[@]}" update
apt-get "${apt_options[@]}" source --download-only "qt6-base=$qt_version" \
  "qt6-shadertools=$shadertools_version" "qt6-multimedia=$multimedia_version" sqlite3
for tarball in qt6-base_*.orig.tar.xz qt6-shadertools_*.orig.tar.xz qt6-multimedia_*.orig.tar.xz; do
  tar xf "$tarball"
done
qtbase_src="$(echo "$work"/qtbase-everywhere-src-*)"

# SQLite from Debian's sources as one DLL in the prefix, which Qt's SQL driver links and the
# program links too: one SQLite in the process.
mkdir sqlite
tar xf sqlite3_*.orig.tar.xz -C sqlite --strip-components=1
(cd sqlite && ./configure --disable-tcl >/dev/null && make sqlite3.c)
mkdir -p "$prefix/bin" "$prefix/lib" "$prefix/include"
x86_64-w64-mingw32-gcc-posix -O2 -shared -DSQLITE_THREADSAFE=1 -DSQLITE_ENABLE_COLUMN_METADATA \
  -DSQLITE_ENABLE_FTS3 -DSQLITE_ENABLE_FTS5 -DSQLITE_ENABLE_RTREE -DSQLITE_ENABLE_DBSTAT_VTAB \
  -DSQLITE_ENABLE_MATH_FUNCTIONS sqlite/sqlite3.c -o "$prefix/bin/sqlite3.dll" \
  -Wl,--out-implib,"$prefix/lib/libsqlite3.dll.a"
cp sqlite/sqlite3.h sqlite/sqlite3ext.h "$prefix/include/"

# The "+dfsg" qtbase lacks the Wintab headers; they come from Wine's development files.
mkdir -p "$qtbase_src/src/3rdparty/wintab"
wintab="$qtbase_src/src/3rdparty/wintab"
cp /usr/include/wine/wine/windows/pktdef.h "$wintab/"
cp /usr/include/wine/wine/windows/wintab.h "$wintab/wine-wintab.h"
cat >"$wintab/wintab.h" <<'HEADER'
/* Wine's Wintab header, given the two Wine macros it takes from Wine's own headers. */
#ifndef KORVANE_WINTAB_H
#define KORVANE_WINTAB_H
#include <windows.h>
#define DECL_WINELIB_TYPE_AW(type) typedef type##W type;
#ifndef API
#define API WINAPI
#endif
#include "wine-wintab.h"
#endif
HEADER

# A copy of the toolchain file in the prefix: the installed Qt refers to it.
toolchain="$prefix/mingw-w64-x86_64.cmake"
mkdir -p "$prefix"
cp "$here/../../cmake/mingw-w64-x86_64.cmake" "$toolchain"
host_options=(-DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake)

mkdir build-qtbase
(cd build-qtbase && "$qtbase_src/configure" -prefix "$prefix" -release \
  -xplatform win32-g++ -qt-host-path /usr \
  -nomake examples -nomake tests -no-opengl -no-dbus -no-icu \
  -qt-zlib -qt-pcre -qt-libpng -qt-libjpeg -qt-freetype -qt-harfbuzz \
  -sql-sqlite -system-sqlite -no-sql-odbc -no-sql-psql -no-sql-mysql \
  -- -DCMAKE_TOOLCHAIN_FILE="$toolchain" "${host_options[@]}" \
  -DSQLite3_INCLUDE_DIR="$prefix/include" -DSQLite3_LIBRARY="$prefix/lib/libsqlite3.dll.a")
cmake --build build-qtbase --parallel "$jobs"
cmake --install build-qtbase

# MinGW spells the Media Foundation libraries and headers in lower case where qtmultimedia asks
# for mixed case (and once names a Qt header so): give it the libraries' paths and one-line
# alias headers.
aliases="$work/include-aliases"
mkdir -p "$aliases"
grep -rhoE '#\s*include\s*[<"][A-Za-z0-9_]+\.h[>"]' qtmultimedia-everywhere-src-*/src \
  | sed -E 's/.*[<"](.*)[>"]/\1/' | sort -u | while read -r header; do
  lower="$(echo "$header" | tr 'A-Z' 'a-z')"
  [ "$header" != "$lower" ] && [ ! -e "$mingw/include/$header" ] || continue
  for folder in "$mingw/include" "$prefix"/include/Qt*; do
    if [ -e "$folder/$lower" ]; then
      echo "#include <$lower>" >"$aliases/$header"
      break
    fi
  done
done
wmf_options=()
for name in MF MFPLAT MFCORE MFUUID PROPSYS; do
  wmf_options+=("-DWMF_${name}_LIBRARY=$mingw/lib/lib$(echo "$name" | tr 'A-Z' 'a-z').a")
done

# The modules use the installed Qt's toolchain file, which loads ours.
for module in shadertools multimedia; do
  mkdir "build-$module"
  (cd "build-$module" && "$prefix/bin/qt-configure-module" "$work"/qt"$module"-everywhere-src-* \
    -- "${host_options[@]}" "-DCMAKE_CXX_FLAGS=-I$aliases" "${wmf_options[@]}")
  cmake --build "build-$module" --parallel "$jobs"
  cmake --install "build-$module"
done

# Only the Qt and the log of its build are kept.
touch "$prefix/.complete"
mv "$log" "$prefix/build.log"
cd "$cache"
rm -rf "$work"
echo "$prefix" >&3
