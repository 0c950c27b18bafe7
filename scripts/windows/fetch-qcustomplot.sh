#!/usr/bin/env bash
# Fetches QCustomPlot's sources for the Windows build from Debian's source package of the host's
# libqcustomplot-dev, once: qcustomplot.cpp and qcustomplot.h are kept under ~/.cache/korvane/
# and the Windows build compiles them into the program. The upstream tarball must have the
# SHA-256 below. Prints the folder on stdout.
set -euo pipefail

version="$(dpkg-query -W -f='${Version}' libqcustomplot-dev)"
orig_sha256=b633167e3d4352ea5aa66bb7d51f7db43b82558cdab9231823ae8af338ab22d4
cache="${XDG_CACHE_HOME:-$HOME/.cache}/korvane"
folder="$cache/qcustomplot-$version-patched"
mkdir -p "$cache"
exec 9>"$cache/qcustomplot.lock"
flock 9
if [ -f "$folder/.complete" ]; then
  echo "$folder"
  exit 0
fi

work="$(mktemp -d "$cache/qcustomplot-fetch.XXXXXX")"
trap 'rm -rf "$work"' EXIT
# Debian's source package through a source list of our own, as scripts/windows/build-qt.sh
# fetches Qt's: the system's apt setup stays untouched.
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
apt-get "${apt_options[@]}" update >&2
apt-get "${apt_options[@]}" source --download-only "qcustomplot=$version" >&2
tarball="$(echo qcustomplot_*.orig.tar.*)"
echo "$orig_sha256  $tarball" | sha256sum --check --quiet >&2 || {
  echo "$tarball does not have the SHA-256 $orig_sha256" >&2
  exit 1
}
# Unpacked with Debian's patches applied, as Debian's own library is built (its header declares
# the QCP namespace for Qt 6's moc); dpkg-source checks the parts against the .dsc, which apt
# checked against the archive's signed index.
dpkg-source -x qcustomplot_*.dsc src >&2
rm -rf "$folder"
mkdir -p "$folder"
cp src/qcustomplot.cpp src/qcustomplot.h "$folder/"
touch "$folder/.complete"
echo "$folder"
