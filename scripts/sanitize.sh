#!/usr/bin/env bash
# The sanitizer job, run by CI after ./test, each build in a folder of its own:
#   1. AddressSanitizer with UndefinedBehaviorSanitizer (clang) over the whole
#      suite, and a short run of every libFuzzer harness from its seed corpus;
#   2. ThreadSanitizer (g++) over the link, window and page tests.
# Any report fails the job. tests/sanitizers.md explains each setting and
# suppression. Takes about 35 minutes on a 2-core machine.
#   scripts/sanitize.sh [asan|tsan]...   (default: both)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
VQD_PACKAGES+=(clang libclang-rt-14-dev)
vqd_install_missing

jobs="$(nproc)"
steps=("$@")
[ ${#steps[@]} -eq 0 ] && steps=(asan tsan)

configure() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVQD_BENCHMARKS=OFF "$@" >/dev/null
}

for step in "${steps[@]}"; do
  case "$step" in
  asan)
    echo "== AddressSanitizer + UndefinedBehaviorSanitizer: every test, then the fuzzers' smoke runs"
    CC=clang CXX=clang++ configure build-asan -DVQD_ASAN=ON -DVQD_FUZZ=ON
    cmake --build build-asan -j"$jobs"
    (cd build-asan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")
    ;;
  tsan)
    echo "== ThreadSanitizer: the link, window and page tests"
    configure build-tsan -DVQD_TSAN=ON
    # Left out: test_filedialogs only opens Qt's file dialog, whose model reads
    # folders on a thread of Qt's own, ordered inside QtWidgets where the tool
    # cannot see; test_hidtransport runs inside umockdev's emulation, whose
    # own threads race with its preloaded calls (tests/sanitizers.md).
    select=(-L '^(link|app|pages)$' -E '^(test_filedialogs|test_hidtransport)$')
    mapfile -t tests < <(cd build-tsan && ctest -N "${select[@]}" | sed -n 's/^ *Test *#[0-9]*: //p')
    cmake --build build-tsan -j"$jobs" --target "${tests[@]}"
    (cd build-tsan && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs" "${select[@]}")
    ;;
  *)
    echo "sanitize.sh: unknown step $step (asan or tsan)" >&2
    exit 2
    ;;
  esac
done
