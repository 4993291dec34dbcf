#!/usr/bin/env bash
# Pictures of the data lock dialog (lock, unlock, the clear box) and the
# firmware upgrade dialogs (file, progress at its stages, the end boxes)
# under Xvfb at scale 1, 1.25 and 2 in Chinese, English and Japanese:
# screenshots/lock-upgrade-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-lock-upgrade.sh [build-dir]   (default: build)
set -euo pipefail
top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$top/build}"
cmake --build "$build" --target lock_upgrade_screens >/dev/null
program="$build/tests/app/lock_upgrade_screens"
for lang in zh en ja; do
  for scale in 1 1.25 2; do
    out="$top/screenshots/lock-upgrade-$lang-$scale"
    rm -rf "$out"
    QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 2800x1700x24" \
      "$program" --scale "$scale" --lang "$lang" --out "$out"
    echo "$out"
  done
done
