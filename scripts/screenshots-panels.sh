#!/usr/bin/env bash
# Pictures of the crossover and gain/phase panels of the EQ page under Xvfb,
# at scale 1 and 2, in Chinese, English and Japanese:
# screenshots/panels-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-panels.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target panel_screens >/dev/null
program="$build/tests/pages/panel_screens"
for lang in zh en ja; do
  for scale in 1 2; do
    out="$top/screenshots/panels-$lang-$scale"
    rm -rf "$out"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1920x1080x24" \
      "$program" --scale "$scale" --lang "$lang" --out "$out"
    echo "$out"
  done
done
