#!/usr/bin/env bash
# CPU use of the Standalone app with its editor open and the transport stopped, measured over 20 seconds
# under a virtual X server. Goal: below 1 % of one core.
# Usage: benchmarks/standalone_cpu.sh [path to the Standalone app]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-$root/build/ORV_KEL2_artefacts/Release/Standalone/ORV-KEL2}"
seconds=20
settle=5

[ -x "$app" ] || { echo "no Standalone app at $app: build the ORV_KEL2_Standalone target" >&2; exit 1; }

home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT

measure()
{
    # The app keeps its settings in a home of its own, so that a user's audio set-up plays no part.
    HOME="$home" XDG_CONFIG_HOME="$home/config" XDG_DATA_HOME="$home/data" "$app" &
    local pid=$!
    sleep "$settle"

    if ! kill -0 "$pid" 2>/dev/null; then
        echo "the Standalone app ended early" >&2
        exit 1
    fi

    local tick start end
    tick=$(getconf CLK_TCK)
    start=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    sleep "$seconds"
    end=$(awk '{ print $14 + $15 }' "/proc/$pid/stat")
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    awk -v ticks="$((end - start))" -v tick="$tick" -v secs="$seconds" \
        'BEGIN { printf "Standalone editor open, transport stopped: %.2f %% of one core over %d s\n", 100 * ticks / tick / secs, secs }'
}

if [ -n "${DISPLAY:-}" ]; then
    measure
else
    xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$app"
fi
