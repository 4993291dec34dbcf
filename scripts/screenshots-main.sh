#!/usr/bin/env bash
# Pictures of the main window (connected to a simulated processor in the same
# process), its options menu and the settings dialogs under Xvfb, at scale 1
# 1.25 and 2, in Chinese, English and Japanese: screenshots/main-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-main.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target main_screens >/dev/null
program="$build/tests/app/main_screens"
for lang in zh en ja; do
  for scale in 1 1.25 2; do
    out="$top/screenshots/main-$lang-$scale"
    rm -rf "$out"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2800x1700x24" \
      "$program" --scale "$scale" --lang "$lang" --out "$out"
    echo "$out"
  done
done
