#!/usr/bin/env bash
# CPU use of the Standalone app with its editor open and the transport stopped, measured over 20 seconds
# under a virtual X server. Goal: below 1 % of one core.
# Idle CPU is mostly the kernel's cost of waking threads, which other work on the machine inflates: the
# script also gives the wake-ups (voluntary context switches of all the app's threads) and the load average.
# When the empty JUCE window of benchmarks/idle_window is built (target kel2_idle_window), it is measured
# the same way right after: what any JUCE window costs under this display, the app's floor.
# Usage: benchmarks/standalone_cpu.sh [path to the Standalone app]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-$root/build/ORV_KEL2_artefacts/Release/Standalone/ORV-KEL2}"
idleWindow="$root/build/benchmarks/idle_window/kel2_idle_window_artefacts/Release/KEL2-IdleWindow"
seconds=20
settle=5

[ -x "$app" ] || { echo "no Standalone app at $app: build the ORV_KEL2_Standalone target" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

wakes()
{
    awk '/^voluntary_ctxt_switches/ { n += $2 } END { print n }' /proc/"$1"/task/*/status
}

measure()
{
    local binary="$1" label="$2"

    # The app keeps its settings in a home of its own, so that a user's audio set-up plays no part.
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$binary" &
    local pid=$!
    sleep "$settle"

    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$label ended early" >&2
        exit 1
    fi

    local tick start end wakesBefore wakesAfter
    tick=$(getconf CLK_TCK)
    start=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    wakesBefore=$(wakes "$pid")
    sleep "$seconds"
    end=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    wakesAfter=$(wakes "$pid")
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    awk -v label="$label" -v ticks="$((end - start))" -v tick="$tick" -v secs="$seconds" -v wakes="$((wakesAfter - wakesBefore))" \
        -v load="$(cut -d' ' -f1 /proc/loadavg)" \
        'BEGIN { printf "%s: %.2f %% of one core over %d s, %.0f wake-ups/s, load average %s\n", label, 100 * ticks / tick / secs, secs, wakes / secs, load }'
}

if [ -n "${DISPLAY:-}" ]; then
    measure "$app" "Standalone editor open, transport stopped"
    if [ -x "$idleWindow" ]; then
        measure "$idleWindow" "Empty JUCE window of the editor's size"
    fi
else
    xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$app"
fi
