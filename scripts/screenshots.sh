#!/usr/bin/env bash
# Pictures of the widget kit and the message box under Xvfb, at scale 1 and
# 1.25, in Chinese, English and Japanese: screenshots/<lang>-<scale>/*.png.
# Usage: scripts/screenshots.sh [build-dir]   (default: build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screenshots-lib.sh"
shoot_all_languages widget_gallery tests/widgets "" "${1:-}" 1 1.25
