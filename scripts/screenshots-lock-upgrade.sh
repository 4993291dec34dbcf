#!/usr/bin/env bash
# Pictures of the data lock dialog (lock, unlock, the clear box) and the
# firmware upgrade dialogs (file, progress at its stages, the end boxes)
# under Xvfb at scale 1, 1.25 and 2 in Chinese, English and Japanese:
# screenshots/lock-upgrade-<lang>-<scale>/*.png.
# Usage: scripts/screenshots-lock-upgrade.sh [build-dir]   (default: build)
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/screenshots-lib.sh"
shoot_all_languages lock_upgrade_screens tests/app "lock-upgrade" "${1:-}" 1 1.25 2
