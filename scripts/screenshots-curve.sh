#!/usr/bin/env bash
# Pictures of the EQ curve view with several channel lines and a selected
# handle under Xvfb, at the tool's scale 1, 1.25 and 2, and at scale 1 on a
# screen with twice the pixels: screenshots/curve-<name>/*.png.
# Usage: scripts/screenshots-curve.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target curve_screens >/dev/null
program="$build/tests/curves/curve_screens"
shoot() { # name scale [VAR=value...]
  local out="$top/screenshots/curve-$1" scale="$2"
  shift 2
  rm -rf "$out"
  env QT_QPA_PLATFORM=xcb "$@" xvfb-run -a -s "-screen 0 2600x1400x24" "$program" --scale "$scale" --out "$out"
  echo "$out"
}
for scale in 1 1.25 2; do
  shoot "$scale" "$scale"
done
shoot dpr2 1 QT_SCALE_FACTOR=2
