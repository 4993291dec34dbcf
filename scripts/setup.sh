#!/usr/bin/env bash
# Installs the Debian packages the tuner needs (only the missing ones), then
# configures and builds it in build/. Sourced by ./run and ./test.
set -euo pipefail

VQD_PACKAGES=(
  cmake ninja-build g++ pkg-config qttools5-dev
  qtbase5-dev qttools5-dev-tools libqt5svg5-dev qttranslations5-l10n
  libhidapi-dev libudev-dev
  umockdev libumockdev-dev gir1.2-umockdev-1.0
  libbenchmark-dev
  fonts-noto-cjk xvfb xauth
  dbus at-spi2-core python3-pyatspi x11-utils
  appstream desktop-file-utils man-db
)

vqd_install_missing() {
  local missing=()
  for p in "${VQD_PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

vqd_build() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE="${VQD_BUILD_TYPE:-RelWithDebInfo}" "$@" >/dev/null
  cmake --build "$top/build" -j"$(nproc)"
}
