#!/usr/bin/env bash
# Builds the optimised game, installs it into a scratch prefix, checks the desktop entry
# and the AppStream metainfo, starts the installed binary headless once, and makes the
# Debian package (build-release/carrom_*.deb).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh --release
prefix=$(mktemp -d)
data=$(mktemp -d)
trap 'rm -rf "$prefix" "$data"' EXIT
cmake --install build-release --prefix "$prefix"
desktop-file-validate "$prefix/share/applications/com.carromboard.game.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/com.carromboard.game.metainfo.xml"
test -s "$prefix/share/icons/hicolor/scalable/apps/com.carromboard.game.svg"
"$prefix/bin/carrom" --version
"$prefix/bin/carrom" --headless --frames 3 --data-dir "$data"
(cd build-release && cpack -G DEB)
dpkg-deb --field build-release/carrom_*.deb Package Version Depends
