#!/usr/bin/env bash
# Holds the sweep's Ardour model against Debian's Ardour 7 without a display: each of the model's songs is played in a
# session whose track holds the tests' LV2 logger, and the positions Ardour wrote are compared with the model's.
# Usage: ardour_positions_test.sh REAL_HOST_TOOL LOGGER_BUNDLE
# Exits 77 (skipped) when Ardour's headless tool is not installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$1
logger=$(cd "$2" && pwd)

for needed in ardour7-lua timeout; do
    command -v "$needed" >/dev/null || { echo "SKIP: $needed is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ardour's settings, caches and plug-in folders all in a home of this run's own.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME/.lv2" "$work/songs"
cp -a "$logger" "$HOME/.lv2/"
export LV2_PATH=$HOME/.lv2

"$tool" songs ardour "$work/songs" >"$work/songs.txt"
while read -r song; do
    if ! KEL2_LV2_LOG=$work/songs/$song.log timeout -k 10 120 ardour7-lua "$here/kel2_position_session.lua" \
        "$work/songs/$song.song" "$work/session-$song" >"$work/$song.out" 2>&1 || grep -q '^FAIL' "$work/$song.out"; then
        grep -v '^\s*$' "$work/$song.out" | tail -40
        echo "FAIL: Ardour did not play $song"
        exit 1
    fi
    rm -rf "$work/session-$song"
done <"$work/songs.txt"

"$tool" compare ardour "$work/songs"
