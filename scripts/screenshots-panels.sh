#!/usr/bin/env bash
# Pictures of the crossover and gain/phase panels of the EQ page under Xvfb,
# at scale 1 and 2, in Chinese, English and Japanese:
# screenshots/panels-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-panels.sh [build-dir]   (default: build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screenshots-lib.sh"
shoot_all_languages panel_screens tests/pages "panels" "${1:-}" 1 2
