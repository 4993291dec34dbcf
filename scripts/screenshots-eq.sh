#!/usr/bin/env bash
# Pictures of the EQ page with the factory three-way tuning, several channel
# lines on and a band shown, in parametric and graphic mode, under Xvfb at
# scale 1, 1.25 and 2 in Chinese, English and Japanese:
# screenshots/eq-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-eq.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target eq_screens >/dev/null
program="$build/tests/app/eq_screens"
for lang in zh en ja; do
  for scale in 1 1.25 2; do
    out="$top/screenshots/eq-$lang-$scale"
    rm -rf "$out"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2800x1700x24" \
      "$program" --scale "$scale" --lang "$lang" --out "$out"
    echo "$out"
  done
done
