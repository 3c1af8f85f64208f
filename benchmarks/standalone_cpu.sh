#!/usr/bin/env bash
# CPU use of the Standalone app with its editor open and the transport stopped, measured over 20 seconds
# under a virtual X server. Goal: below 1 % of one core.
# Idle CPU is mostly the kernel's cost of waking threads, which other work on the machine (and, in a
# virtual machine, on its host) inflates from one minute to the next: the script measures several rounds
# and gives their medians, with the wake-ups (voluntary context switches of all the app's threads) and the
# load average of each round. CPU time is the scheduler's own count for every thread, in nanoseconds.
# When the empty JUCE window of benchmarks/idle_window is built (target kel2_idle_window), each round also
# measures it right after the app, the same way: what any JUCE window costs under this display, the app's floor.
# Usage: [ROUNDS=n] benchmarks/standalone_cpu.sh [path to the Standalone app]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="${1:-$root/build/ORV_KEL2_artefacts/Release/Standalone/ORV-KEL2}"
idleWindow="$root/build/benchmarks/idle_window/kel2_idle_window_artefacts/Release/KEL2-IdleWindow"
rounds="${ROUNDS:-5}"
seconds=20
settle=5

[ -x "$app" ] || { echo "no Standalone app at $app: build the ORV_KEL2_Standalone target" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "$app"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One line per thread: id, nanoseconds on a CPU, voluntary context switches.
threads()
{
    local task

    for task in /proc/"$1"/task/*; do
        echo "${task##*/} $(cut -d' ' -f1 "$task/schedstat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
    done 2>/dev/null | LC_ALL=C sort
}

# Prints "percent-of-one-core wake-ups-per-second" for one run of a binary.
measure()
{
    local binary="$1"

    # The app keeps its settings in a home of its own, so that a user's audio set-up plays no part.
    rm -rf "${work:?}/home"
    mkdir -p "$work/home"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" "$binary" >/dev/null 2>&1 &
    local pid=$!
    sleep "$settle"

    if ! kill -0 "$pid" 2>/dev/null; then
        echo "$binary ended early" >&2
        exit 1
    fi

    threads "$pid" >"$work/before"
    sleep "$seconds"
    threads "$pid" >"$work/after"
    kill "$pid"
    wait "$pid" 2>/dev/null || true

    # A thread started during the run counts from zero.
    LC_ALL=C join -a 2 -e 0 -o 2.2,2.3,1.2,1.3 "$work/before" "$work/after" \
        | awk -v secs="$seconds" '{ ns += $1 - $3; wakes += $2 - $4 } END { printf "%.2f %.0f\n", ns / secs / 1e7, wakes / secs }'
}

median()
{
    sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

labels=("Standalone editor open, transport stopped")
binaries=("$app")

if [ -x "$idleWindow" ]; then
    labels+=("Empty JUCE window of the editor's size")
    binaries+=("$idleWindow")
fi

for ((round = 1; round <= rounds; ++round)); do
    for i in "${!binaries[@]}"; do
        read -r cpu wakes < <(measure "${binaries[$i]}")
        echo "$cpu $wakes" >>"$work/results$i"
        printf '%d/%d %s: %.2f %% of one core over %d s, %d wake-ups/s, load average %s\n' \
            "$round" "$rounds" "${labels[$i]}" "$cpu" "$seconds" "$wakes" "$(cut -d' ' -f1 /proc/loadavg)"
    done
done

for i in "${!binaries[@]}"; do
    printf 'median of %d rounds, %s: %.2f %% of one core, %.0f wake-ups/s\n' "$rounds" "${labels[$i]}" \
        "$(cut -d' ' -f1 "$work/results$i" | median)" "$(cut -d' ' -f2 "$work/results$i" | median)"
done
