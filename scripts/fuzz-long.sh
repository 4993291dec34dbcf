#!/usr/bin/env bash
# A long run of one libFuzzer harness, built by `scripts/sanitize.sh asan` in
# build-asan: it starts from the seed corpus, keeps what it finds in
# build-asan/fuzz-long/NAME/ (a crashing input too, as crash-*), and ends with
# libFuzzer's figures and the time taken.
#   scripts/fuzz-long.sh NAME [RUNS [LIBFUZZER-OPTION...]]
#     e.g. scripts/fuzz-long.sh fuzz_roomeq 10000000
#
# fuzz_presetreader runs with a wider RSS limit (16 GB, under the machine's
# 24) and a 2 GB limit on any one allocation: without the leak check, what
# Qt's JSON parser loses on repeated keys (tests/sanitizers.md) adds up over
# millions of inputs to more than libFuzzer's 2 GB default, but a blow-up by
# one input still trips one limit or the other.
#
# ASan is set for speed here, about three times the smoke run's: no leak check
# (the smoke runs do it), one frame in allocation stacks, a 16 MB quarantine
# and no fill of new blocks. Memory errors, UBSan and the harness's own checks
# still stop the run; replay a crash-* file with the harness for a full report.
set -euo pipefail
cd "$(dirname "$0")/.."
name="${1:?usage: scripts/fuzz-long.sh NAME [RUNS]}"
runs="${2:-10000000}"
shift $(($# < 2 ? $# : 2))
options=("$@")
[ "$name" = fuzz_presetreader ] && options=(-rss_limit_mb=16384 -malloc_limit_mb=2048 "${options[@]}")
harness="$(find build-asan/tests -type f -name "$name" -perm -u+x | head -n 1)"
corpus="$(find tests -type d -name "${name}_corpus" | head -n 1)"
if [ -z "$harness" ] || [ -z "$corpus" ]; then
  echo "fuzz-long.sh: no harness or seed corpus named $name (build with scripts/sanitize.sh asan)" >&2
  exit 2
fi
found="build-asan/fuzz-long/$name"
mkdir -p "$found"
start=$(date +%s)
status=0
ASAN_OPTIONS=detect_leaks=0:malloc_context_size=1:quarantine_size_mb=16:max_malloc_fill_size=0 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
  "$harness" -runs="$runs" -print_final_stats=1 -artifact_prefix="$found/" \
  "${options[@]}" "$found" "$corpus" || status=$?
echo "fuzz-long.sh: $name ended with $status after $(($(date +%s) - start)) s"
exit "$status"
