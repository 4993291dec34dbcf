#!/usr/bin/env bash
# Pictures of the EQ page with the factory three-way tuning, several channel
# lines on and a band shown, in parametric and graphic mode, under Xvfb at
# scale 1, 1.25 and 2 in Chinese, English and Japanese:
# screenshots/eq-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-eq.sh [build-dir]   (default: build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screenshots-lib.sh"
shoot_all_languages eq_screens tests/app "eq" "${1:-}" 1 1.25 2
