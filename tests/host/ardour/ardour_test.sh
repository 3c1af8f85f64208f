#!/usr/bin/env bash
# Plays the built LV2 and VST3 in Debian's Ardour 7 without a display (ardour7-lua, "None (Dummy)" back end):
# the default pattern at 64-sample buffers, then "Global Octave" set to 3, the session saved, reloaded and
# played at 1024-sample buffers; then both side by side at 1024-sample buffers through tempo steps and ramps
# of Ardour's own map; then both side by side, each step on a key of its own, through tempo points inside
# blocks, starts and a locate inside bars after tempo changes, ramps up and down and starts inside them, meter
# changes, meters whose beat is a half note, tempos that count eighths or halves and a loop across a tempo step,
# at buffers of 256 to 8192 samples. A MIDI tap after each plug-in writes every event with its timeline sample.
# Usage: ardour_test.sh ARTEFACTS_FOLDER LV2_URI
# Exits 77 (skipped) when Ardour's headless tool is not installed.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
artefacts=$(cd "$1" && pwd)
lv2_uri=$2
scanner=/usr/lib/ardour7/ardour-vst3-scanner

for tool in ardour7-lua "$scanner" python3 timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ardour's settings, caches and plug-in folders all in a home of this run's own.
export HOME=$work/home
export XDG_CONFIG_HOME=$HOME/.config XDG_CACHE_HOME=$HOME/.cache XDG_DATA_HOME=$HOME/.local/share
mkdir -p "$HOME/.lv2" "$HOME/.vst3" "$XDG_CONFIG_HOME/ardour7/scripts"
cp -a "$artefacts/LV2/ORV-KEL2.lv2" "$HOME/.lv2/"
cp -a "$artefacts/VST3/ORV-KEL2.vst3" "$HOME/.vst3/"
cp "$here/kel2_midi_tap.lua" "$XDG_CONFIG_HOME/ardour7/scripts/"
export LV2_PATH=$HOME/.lv2 VST3_PATH=$HOME/.vst3

# The headless tool takes VST3 plug-ins only from the cache that Ardour's scanner fills.
if ! LD_LIBRARY_PATH=/usr/lib/ardour7 "$scanner" -f "$HOME/.vst3/ORV-KEL2.vst3" >"$work/scan.log" 2>&1; then
    cat "$work/scan.log"
    echo "FAIL: Ardour's VST3 scanner refused the plug-in"
    exit 1
fi

# Runs one of the Lua scripts here in Ardour's headless tool; stops the test when it fails.
# Usage: run_lua LOG WHAT SCRIPT ARGUMENTS...
run_lua()
{
    local log=$1 what=$2 script=$3
    shift 3
    if ! timeout -k 10 120 ardour7-lua "$here/$script" "$@" >"$log" 2>&1 || grep -q '^FAIL' "$log"; then
        grep -v '^\s*$' "$log" | tail -40
        echo "FAIL: $what"
        exit 1
    fi
    grep -E '^[a-z0-9]+(-[0-9A-Z]+)+: ' "$log"
}

run_session()
{
    run_lua "$work/$2-$1.log" "the $2 session did not $1" kel2_session.lua "$1" "$work/$2" "$3" "$2" "$4" "$work/$2.tsv"
}

for format in LV2 VST3; do
    id=$lv2_uri
    [ "$format" = VST3 ] && id=ORV-KEL2
    run_session create "$format" 64 "$id"
    run_session reload "$format" 1024 "$id"
done

run_lua "$work/tempo.log" "the tempo session did not play" kel2_tempo_session.lua "$work/tempo" 1024 "$lv2_uri" \
    "$work/tempo.tsv" "$work/grid.tsv"

# Buffer size and runs of each session: the maps of one session have their points on the same beats.
for runs in "1024 inside start37 start22 locate38" "1024 ramps ramp10" "1024 meters" "1024 loop threetwo" \
    "1024 meteronly" "1024 twotwo start5 start7 locate9 fourtwo" "1024 sixeight start21" "1024 halves" "256 twotwo" \
    "4096 inside locate38" "4096 meters" "4096 loop threetwo" "4096 twotwo" "4096 sixeight start21" \
    "4096 rampdown12 rampdown10" "4096 halves" "8192 inside start16" "8192 loop" "8192 rampdown12 rampdown10" \
    "8192 twotwo start5 locate9" "8192 threetwo" "8192 sixeight start21" "8192 halves" "8192 steep" \
    "8192 steeplater"; do
    read -r size first others <<<"$runs"
    # shellcheck disable=SC2086
    run_lua "$work/song-$size-$first.log" "the $first session at $size did not play" kel2_song_session.lua \
        "$work/song-$size-$first" "$size" "$lv2_uri" "$work/song.tsv" "$work/song-grid.tsv" "$first" $others
done

status=0
python3 "$here/check_notes.py" "LV2=$work/LV2.tsv" "VST3=$work/VST3.tsv" || status=1
python3 "$here/check_tempo_notes.py" "$work/tempo.tsv" "$work/grid.tsv" || status=1
python3 "$here/check_song_notes.py" "$work/song.tsv" "$work/song-grid.tsv" || status=1
exit $status
