#!/usr/bin/env bash
# Pictures of the main window (connected to a simulated processor in the same
# process), its options menu and the settings dialogs under Xvfb, at scale 1
# 1.25 and 2, in Chinese, English and Japanese: screenshots/main-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-main.sh [build-dir]   (default: build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screenshots-lib.sh"
shoot_all_languages main_screens tests/app "main" "${1:-}" 1 1.25 2
