#!/usr/bin/env bash
# The tuner's memory after connecting, beside a bare Qt Widgets window, both
# measured in one run on one X server:
#   bench/memory.sh [BUILD_DIR]        (default build/, built with the benchmarks)
# Prints resident and proportional set sizes and the tuner's share of the
# bare window's; exits 1 when the tuner's resident size passes 1.1 times it.
set -euo pipefail
build="$(cd "${1:-$(dirname "$0")/../build}" && pwd)"
tuner="$build/app/vqd-tuner" sim="$build/sim/vqd-sim" bare="$build/bench/bench_bare_window"
for p in "$tuner" "$sim" "$bare"; do
  [ -x "$p" ] || { echo "memory.sh: $p is not built" >&2; exit 2; }
done

work="$(mktemp -d)"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -m 700 "$work/run" "$work/home"
export XDG_RUNTIME_DIR="$work/run" HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config"

display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
export DISPLAY=":$display"
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

"$sim" --log "$work/sim.log" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/vqd-sim/r260" ] && break; sleep 0.1; done

VQD_TRANSPORT=sim "$tuner" >/dev/null 2>&1 &
tuner_pid=$!
pids+=($tuner_pid)
"$bare" >/dev/null 2>&1 &
bare_pid=$!
pids+=($bare_pid)

# Connected once the connect-time reads are in and the idle status polls have
# begun: the log then only grows by the polls.
for _ in $(seq 300); do
  [ -f "$work/sim.log" ] && [ "$(wc -l <"$work/sim.log")" -ge 200 ] && break
  sleep 0.1
done
sleep 3

kb() { awk -v key="$2:" '$1 == key { print $2 }' "/proc/$1/smaps_rollup"; }
awk -v br="$(kb "$bare_pid" Rss)" -v bp="$(kb "$bare_pid" Pss)" \
    -v tr="$(kb "$tuner_pid" Rss)" -v tp="$(kb "$tuner_pid" Pss)" 'BEGIN {
  printf "%-14s %9s %9s\n", "", "RSS (MB)", "PSS (MB)"
  printf "%-14s %9.1f %9.1f\n", "bare window", br / 1024, bp / 1024
  printf "%-14s %9.1f %9.1f\n", "vqd-tuner", tr / 1024, tp / 1024
  printf "tuner / bare window: %.2f (goal: at most 1.10)\n", tr / br
  exit !(tr <= 1.1 * br)
}'
