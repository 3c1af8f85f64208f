#!/usr/bin/env bash
# CPU of a host process with the plug-in's editor open while its transport plays sixteenths at 120 BPM,
# against the same editor with the transport stopped, in the same rounds: the built VST3 loaded through
# JUCE's hosting classes, its editor in a window under a virtual X server, an audio callback at 512
# samples and 48 kHz in real time. Goals: the SEQ page within 1.5 times, the MOD page (two LFO slots
# routed) within 2 times. Medians of ROUNDS rounds (eight unless said), each of STRETCH seconds (5)
# playing and as many stopped, in alternating order.
# Usage: [ROUNDS=n] [STRETCH=s] benchmarks/hosted_editor_cpu.sh [seq|mod ...]
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
app="$root/build/benchmarks/host/kel2_hosted_editor_cpu_artefacts/Release/kel2_hosted_editor_cpu"
pages=("$@")
[ $# -gt 0 ] || pages=(seq mod)

[ -x "$app" ] || { echo "no $app: build the kel2_hosted_editor_cpu target" >&2; exit 1; }

if [ -z "${DISPLAY:-}" ]; then
    exec xvfb-run -a -s "-screen 0 1920x1200x24" "$0" "${pages[@]}"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for page in "${pages[@]}"; do
    # The plug-in keeps its settings in a home of its own, so that a user's set-up plays no part.
    mkdir -p "$work/home"
    HOME="$work/home" XDG_CONFIG_HOME="$work/home/config" XDG_DATA_HOME="$work/home/data" \
        "$app" "$page" "${ROUNDS:-8}" "${STRETCH:-5}"
done
