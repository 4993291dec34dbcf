#!/usr/bin/env bash
# `cmake --install` into a scratch folder: every file in its standard place,
# the desktop entry and the AppStream metadata valid, the manual pages
# formatted without a warning.
# Usage: test_install.sh BUILD-DIR
set -euo pipefail
build="$1"
dest="$(mktemp -d)"
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" cmake --install "$build" --prefix /usr >/dev/null

for f in bin/vqd-tuner bin/vqd-tool bin/vqd-sim \
         lib/udev/rules.d/70-vqd-r260.rules \
         share/applications/com.norvale.VqdTuner.desktop \
         share/metainfo/com.norvale.VqdTuner.metainfo.xml \
         share/icons/hicolor/scalable/apps/com.norvale.VqdTuner.svg \
         share/icons/hicolor/16x16/apps/com.norvale.VqdTuner.png \
         share/icons/hicolor/256x256/apps/com.norvale.VqdTuner.png \
         share/man/man1/vqd-tool.1 share/man/man1/vqd-sim.1; do
  [ -e "$dest/usr/$f" ] || { echo "not installed: /usr/$f"; exit 1; }
done
[ -x "$dest/usr/bin/vqd-tuner" ] || { echo "vqd-tuner is not executable"; exit 1; }

desktop-file-validate "$dest/usr/share/applications/com.norvale.VqdTuner.desktop"
appstreamcli validate --no-net "$dest/usr/share/metainfo/com.norvale.VqdTuner.metainfo.xml"
# The entry starts the program the package installs.
grep -qx 'Exec=vqd-tuner' "$dest/usr/share/applications/com.norvale.VqdTuner.desktop"

for page in vqd-tool vqd-sim; do
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$dest/usr/share/man/man1/$page.1" 2>&1 >/dev/null || true)"
  [ -z "$warnings" ] || { echo "$page.1: $warnings"; exit 1; }
done
echo "installed and valid"
