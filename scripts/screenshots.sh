#!/usr/bin/env bash
# Pictures of the widget kit and the message box under Xvfb, at scale 1 and
# 1.25, in Chinese, English and Japanese: screenshots/<lang>-<scale>/*.png.
# Usage: scripts/screenshots.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target widget_gallery >/dev/null
gallery="$build/tests/widgets/widget_gallery"
for lang in zh en ja; do
  for scale in 1 1.25; do
    out="$top/screenshots/$lang-$scale"
    rm -rf "$out"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
      "$gallery" --scale "$scale" --lang "$lang" --out "$out"
    echo "$out"
  done
done
