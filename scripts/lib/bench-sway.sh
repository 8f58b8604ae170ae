#!/usr/bin/env bash
# Times the game's start-up on a headless sway, as scripts/bench does on each desktop, with a
# session bus and a runtime folder of its own; the Qt 6.8 step of scripts/bench runs it inside
# the Debian 13 chroot.
#
#   bench-sway.sh BUILD RUNS OUT
#
# BUILD is a bench build (its game probe and start-up driver), OUT an empty folder: it gets
# sway/startup.tsv, sway/phases.tsv and sway/game.smaps, as scripts/bench's own folders.
set -euo pipefail
source "$(dirname "$0")/common.sh"
source "$(dirname "$0")/benchdesktop.sh"

build="$1"
runs="$2"
scratch="$3"
programs="$build/bench"
samples="$ROOT/resources/samples"

cleanup() {
    stop_desktop
    [ -n "${bus_pid:-}" ] && kill "$bus_pid" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 130' INT TERM HUP

export XDG_RUNTIME_DIR="$scratch/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$scratch/bus" 4>"$scratch/bus.pid"
bus_pid="$(cat "$scratch/bus.pid")"
DBUS_SESSION_BUS_ADDRESS="$(cat "$scratch/bus")"
export DBUS_SESSION_BUS_ADDRESS

start_desktop sway
time_on_desktop sway
