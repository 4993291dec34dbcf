#!/usr/bin/env bash
# The end-to-end suite: the real tuner under Xvfb, driven through the
# accessibility bus, against a simulated processor whose request log is
# checked after every step.
#
#   tests/e2e/run.sh BUILD_DIR [STEP...]
#
# Everything runs in a private world: its own X display, session bus,
# accessibility bus and registry, and a HOME/XDG tree in a temporary folder,
# so the suite neither sees nor disturbs a desktop session or another run.
# VQD_E2E_KEEP=1 keeps the temporary folder (logs, frames, screenshots).
set -euo pipefail

if [ $# -lt 1 ] || [ ! -d "$1" ]; then
  echo "usage: $0 BUILD_DIR [STEP...]" >&2
  exit 2
fi
build="$(cd "$1" && pwd)"
shift
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
tuner="$build/app/vqd-tuner"
sim="$build/sim/vqd-sim"
for program in "$tuner" "$sim"; do
  [ -x "$program" ] || { echo "e2e: $program is not built" >&2; exit 2; }
done
for tool in Xvfb dbus-daemon dbus-send xprop /usr/libexec/at-spi-bus-launcher /usr/libexec/at-spi2-registryd; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
# Debian's interpreter: pyatspi and its GObject bindings are Debian packages.
python=/usr/bin/python3
"$python" -c 'import pyatspi' 2>/dev/null || { echo "e2e: python3-pyatspi is missing" >&2; exit 2; }

work="$(mktemp -d "${TMPDIR:-/tmp}/vqd-e2e.XXXXXX")"
# Every process started here or by the suite is a process group leader whose
# id is listed in this file, so that cleaning up reaches its children too (the
# accessibility bus launcher starts its own bus daemon).
pidfile="$work/pids"
: >"$pidfile"

cleanup() {
  local status=$?
  trap - EXIT INT TERM
  local pid
  # Newest first: the tuner before the buses it talks to.
  for pid in $(tac "$pidfile" 2>/dev/null); do
    kill -TERM -- "-$pid" 2>/dev/null || kill -TERM "$pid" 2>/dev/null || true
  done
  local deadline=$((SECONDS + 10))
  for pid in $(cat "$pidfile" 2>/dev/null); do
    while kill -0 "$pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do sleep 0.1; done
    kill -KILL -- "-$pid" 2>/dev/null || kill -KILL "$pid" 2>/dev/null || true
  done
  if [ "${VQD_E2E_KEEP:-0}" = 1 ] || [ $status -ne 0 ]; then
    echo "e2e: logs kept in $work"
  else
    rm -rf "$work"
  fi
  exit $status
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Starts "$@" as the leader of its own process group and records it.
start() {
  local log="$1"
  shift
  setsid "$@" >"$work/$log" 2>&1 </dev/null &
  echo $! >>"$pidfile"
  last_pid=$!
}

# Polls a command until it succeeds: the event, not a fixed pause.
wait_for() {
  local what="$1" limit="$2"
  shift 2
  local deadline=$((SECONDS + limit))
  until "$@" >/dev/null 2>&1; do
    if [ $SECONDS -ge $deadline ]; then
      echo "e2e: $what did not come up within ${limit}s" >&2
      return 1
    fi
    sleep 0.1
  done
}

# A private user: the tuner's settings (language, device claim, preset
# folder), snapshots and the simulator's socket all live below $work.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data"
export XDG_CACHE_HOME="$work/cache" XDG_RUNTIME_DIR="$work/runtime"
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset NO_AT_BRIDGE QT_QPA_PLATFORM QT_ACCESSIBILITY QT_LINUX_ACCESSIBILITY_ALWAYS_ON AT_SPI_BUS \
  DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY DISPLAY XAUTHORITY
export LANG=C.UTF-8 LC_ALL=C.UTF-8
# No bytecode caches in the source tree.
export PYTHONDONTWRITEBYTECODE=1
# English: the names the steps look for are the English texts.
mkdir -p "$XDG_CONFIG_HOME/NV VQD-R260"
printf '[General]\nLang=1\n' >"$XDG_CONFIG_HOME/NV VQD-R260/Setting.conf"

# X on a free display. Numbers from 100 up leave the low ones to desktops and
# other tools; a number another server takes first makes Xvfb exit, and the
# next one is tried.
display=""
for n in $(seq 100 199 | shuf); do
  [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
  start "xvfb.log" Xvfb ":$n" -screen 0 1600x1000x24 -nolisten tcp -noreset
  deadline=$((SECONDS + 30))
  while kill -0 "$last_pid" 2>/dev/null && [ ! -S "/tmp/.X11-unix/X$n" ] && [ $SECONDS -lt $deadline ]; do
    sleep 0.1
  done
  if kill -0 "$last_pid" 2>/dev/null && [ -S "/tmp/.X11-unix/X$n" ]; then
    display=":$n"
    break
  fi
done
[ -n "$display" ] || { echo "e2e: no free X display" >&2; exit 1; }
export DISPLAY="$display"

# The private session bus.
start session-bus.log dbus-daemon --session --nofork --print-address=3 3>"$work/session-bus"
wait_for "the session bus" 30 test -s "$work/session-bus"
export DBUS_SESSION_BUS_ADDRESS="$(head -n1 "$work/session-bus")"

# The accessibility bus and its registry.
start a11y-launcher.log /usr/libexec/at-spi-bus-launcher --launch-immediately
a11y_name_owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus | grep -q true
}
wait_for "the accessibility bus launcher" 30 a11y_name_owned
a11y_address="$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
  org.a11y.Bus.GetAddress | tr -d ' \n')"
# Qt looks for the accessibility bus in the root window's AT_SPI_BUS first and
# connects to it at once. Found only through the session bus, the address
# arrives after the bridge has already set itself up on a connection that is
# not there yet, and the application never shows up in the registry; Debian's
# launcher does not set the property here, so it is set by hand.
xprop -root -f AT_SPI_BUS 8s -set AT_SPI_BUS "$a11y_address"
start registry.log /usr/libexec/at-spi2-registryd
registry_up() {
  dbus-send --bus="$a11y_address" --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.atspi.Registry | grep -q true
}
wait_for "the accessibility registry" 30 registry_up

export QT_ACCESSIBILITY=1
export VQD_TRANSPORT=sim
export VQD_E2E_WORK="$work" VQD_E2E_PIDFILE="$pidfile" VQD_E2E_TUNER="$tuner" VQD_E2E_SIM="$sim"
export VQD_E2E_LOG="$work/frames.log" VQD_E2E_STATE="$work/sim.state"

# The processor first, then the tuner, as an installer plugs in before starting it.
start sim.log "$sim" --log "$VQD_E2E_LOG" --state "$VQD_E2E_STATE"
echo "$last_pid" >"$work/sim.pid"
wait_for "vqd-sim" 30 grep -q serving "$work/sim.log"
start tuner.log "$tuner"
echo "$last_pid" >"$work/tuner.pid"

# For a look from another shell while the suite runs: source this file.
for name in DISPLAY DBUS_SESSION_BUS_ADDRESS HOME XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR \
  VQD_TRANSPORT VQD_E2E_WORK VQD_E2E_PIDFILE VQD_E2E_TUNER VQD_E2E_SIM VQD_E2E_LOG VQD_E2E_STATE; do
  printf 'export %s=%q\n' "$name" "${!name}"
done >"$work/env"

cd "$here"
# Bounded here, below CTest's limit, so that the clean-up above always runs:
# CTest's own time-out would kill this script without it.
# In the background with a wait, which a signal interrupts, so that an
# interrupted run cleans up at once.
timeout -k 10 "${VQD_E2E_TIMEOUT:-600}" "$python" -u e2e_suite.py "$@" &
echo $! >>"$pidfile"
wait $!
