#!/usr/bin/env bash
# Installs the Debian packages the tuner needs (only the missing ones), then
# configures and builds it in build/. Sourced by ./run and ./test.
set -euo pipefail

# What the three programs (vqd-tuner, vqd-tool, vqd-sim) need to build and run.
VQD_RUN_PACKAGES=(
  cmake ninja-build g++ pkg-config qttools5-dev
  qtbase5-dev qttools5-dev-tools libqt5svg5-dev qttranslations5-l10n
  libhidapi-dev libudev-dev
  fonts-noto-cjk
)
# What only the tests, benchmarks and screenshots need on top.
VQD_TEST_PACKAGES=(
  umockdev libumockdev-dev gir1.2-umockdev-1.0
  libbenchmark-dev
  xvfb xauth
  dbus at-spi2-core python3-pyatspi x11-utils
  appstream desktop-file-utils man-db
)
VQD_PACKAGES=("${VQD_RUN_PACKAGES[@]}" "${VQD_TEST_PACKAGES[@]}")

# vqd_install_missing [run]: every package, or with "run" only the programs' own.
vqd_install_missing() {
  local missing=() wanted=("${VQD_PACKAGES[@]}")
  [ "${1:-}" = run ] && wanted=("${VQD_RUN_PACKAGES[@]}")
  for p in "${wanted[@]}"; do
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
  cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE="${VQD_BUILD_TYPE:-RelWithDebInfo}" \
    -DBUILD_TESTING=ON -DVQD_BENCHMARKS=ON "$@" >/dev/null
  cmake --build "$top/build" -j"$(nproc)"
}

# Only the three programs, for ./run: a first window without building (or
# installing what is needed for) the tests, benchmarks and screenshot programs.
# A build folder that ./test configured keeps its tests; they are just not built here.
vqd_build_programs() {
  local top
  top="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
  if [ ! -f "$top/build/CMakeCache.txt" ]; then
    cmake -S "$top" -B "$top/build" -G Ninja -DCMAKE_BUILD_TYPE="${VQD_BUILD_TYPE:-RelWithDebInfo}" \
      -DBUILD_TESTING=OFF -DVQD_BENCHMARKS=OFF >/dev/null
  else
    cmake "$top/build" >/dev/null
  fi
  cmake --build "$top/build" -j"$(nproc)" --target vqd-tuner vqd-tool vqd-sim
}
