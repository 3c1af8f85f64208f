#!/usr/bin/env bash
# Plays the built LV2 in Debian's Qtractor, headless on a private JACK server with a dummy back end, and holds the
# sweep's Qtractor model against it: kel2_real_host writes the model's songs (4/4, 6/8 and 2/2, and meter changes);
# for each, a session made here holds the song's tempo and meters and puts the LV2 on a MIDI track followed by the
# tests' LV2 logger (kel2_logger.c), which writes down the plug-in's MIDI output and every position Qtractor gives the
# track; jack_transport plays the song from its start and stops it once Qtractor has written its last beat.
# check_qtractor_run.py judges the positions and notes of a song of one meter against its map, and kel2_real_host
# compares every song's positions key by key with the model's.
# Usage: qtractor_run.sh LV2_FOLDER PLUGIN_URI TOOLS_FOLDER REAL_HOST_TOOL
# TOOLS_FOLDER holds the logger's bundle, kel2_logger.lv2, and the ALSA sequencer's stand-in, which Qtractor, which
# needs a sequencer to start, is given where the machine has none (no /dev/snd/seq).
# Exits 77 (skipped) where Qtractor or a JACK tool is missing, or the run cannot have a /dev/shm of its own. Never
# needs a real-time privilege or a sound card. The display is the run's own (run-on-xvfb.sh). Every wait is for a
# condition, while the processes it waits on run; each process ends after four minutes at the latest.
set -euo pipefail

lv2_folder=$(cd "$1" && pwd)
plugin_uri=$2
tools=$(cd "$3" && pwd)
real_host=$4
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
limit=240

for tool in qtractor jackd jack_wait jack_transport timeout python3 unshare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -f "$tools/kel2_logger.lv2/kel2_logger.so" ] && [ -f "$tools/libkel2_seq_standin.so" ] ||
    { echo "SKIP: the logger and the sequencer's stand-in were not built"; exit 77; }

# JACK keeps its servers' and clients' shared memory in /dev/shm: the run keeps it in a /dev/shm of its own, which
# goes with the run's last process however the run ends, so nothing of it meets the machine's or another run's.
# shellcheck source=../jalv_shm.sh
source "$here/../jalv_shm.sh"
# shellcheck source=../../../scripts/processes.sh
source "$here/../../../scripts/processes.sh"
enter_private_shm "$@"

export JACK_DEFAULT_SERVER=kel2-qtractor JACK_NO_START_SERVER=1
export LV2_PATH="$lv2_folder:$tools"
work=$(mktemp -d)
mkdir -p "$work/songs"
export HOME="$work/home"
pids=()

# The processes stop in reverse order, the server last: closing jack_transport's input ends it; Qtractor gets
# SIGTERM, and SIGKILL where it has not ended a little later (it may wait on a question no one answers); the server
# closes on SIGINT. What the logger wrote is in its file however Qtractor ended.
cleanup()
{
    exec 5>&- || true
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        kill -TERM "${pids[i]}" 2>/dev/null || true
        within 50 ended "${pids[i]}" || kill -KILL "${pids[i]}" 2>/dev/null || true
        wait "${pids[i]}" 2>/dev/null || true
    done
    pids=()
}
trap 'cleanup; rm -rf "$work"' EXIT

# Whether every process started is still there.
all_running()
{
    local pid
    for pid in "${pids[@]}"; do kill -0 "$pid" 2>/dev/null || return 1; done
}

# Waits until a condition holds, failing where a process of the run ended before it did.
await()
{
    local what=$1
    shift
    until "$@"; do
        all_running || { echo "FAIL $what: a process of the run ended"; tail -n 20 "$work"/*.log; exit 1; }
        sleep 0.1
    done
}

# What the logger wrote so far.
log_text() { [ ! -f "$log" ] || tr -d '\0' <"$log"; }
logged() { log_text | grep -q "$1"; }
rolled() { log_text | awk '$1 == "position" && $3 != 0 { f = 1 } END { exit !f }'; }
stopped() { log_text | awk '$1 == "position" && $3 != 0 { r = 1 } r && $1 == "position" && $3 == 0 { f = 1 } END { exit !f }'; }
server_runs() { jack_wait -c 2>/dev/null | grep -q '^running'; }
logged_frame() { log_text | awk -v frame="$1" '$1 == "position" && $3 != 0 && $2 >= frame { f = 1 } END { exit !f }'; }
# jack_transport writes its prompt once it is active.
transport_active() { grep -qs '^jack_transport> ' "$work/transport.log"; }

# Qtractor's settings for a run no one watches: no questions, no saving, the transport of JACK followed both ways.
write_settings()
{
    mkdir -p "$HOME/.config/rncbc.org"
    cat >"$HOME/.config/rncbc.org/Qtractor.conf" <<'CONF'
[Default]
AutoMonitor=false
AutoDeactivate=false
SessionBackup=false
[Options]
Audio\MasterAutoConnect=false
Display\ConfirmRemove=false
Display\ConfirmArchive=false
Midi\ControlBus=false
Transport\TransportMode=3
[AutoSave]
Enabled=false
CONF
}

# The times a whole note is halved to give a note (4: a quarter, 2).
halvings() { local n=$1 h=0; while ((n > 1)); do ((n /= 2, ++h)); done; echo "$h"; }

# A session of one MIDI track with the LV2 and the logger after it, whose tempo map holds the song's tempo and a node
# for each of its meters, each a line of the file nodes names: its frame, its beats and its note. Qtractor names a
# note by the times a whole note is halved (beat-type for the note its tempo counts, beat-divisor for the meter's
# beat: 2 a quarter, 3 an eighth); "duplex" has it follow and lead JACK's transport.
write_session()
{
    local count=$1 beat_type=$2 nodes=$3 frame numerator denominator plugin
    {
        cat <<EOF2
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session name="kel2" version="Qtractor 0.9.31">
 <properties>
  <directory>$work</directory>
  <sample-rate>$rate</sample-rate>
  <ticks-per-beat>960</ticks-per-beat>
 </properties>
 <tempo-map>
EOF2
        while read -r frame numerator denominator; do
            echo "  <tempo-node frame=\"$frame\"><tempo>$count</tempo><beat-type>$beat_type</beat-type>"
            echo "   <beats-per-bar>$numerator</beats-per-bar><beat-divisor>$(halvings "$denominator")</beat-divisor></tempo-node>"
        done <"$nodes"
        cat <<EOF2
 </tempo-map>
 <devices>
  <audio-engine>
   <audio-control><transport-mode>duplex</transport-mode><timebase>0</timebase></audio-control>
   <audio-bus name="Master" mode="duplex"><monitor>0</monitor><channels>2</channels><auto-connect>0</auto-connect></audio-bus>
  </audio-engine>
  <midi-engine>
   <midi-bus name="Master" mode="duplex"><monitor>0</monitor></midi-bus>
  </midi-engine>
 </devices>
 <tracks>
  <track name="Pattern" type="midi">
   <properties>
    <input-bus>Master</input-bus><output-bus>Master</output-bus>
    <midi-omni>1</midi-omni><midi-channel>0</midi-channel><midi-drums>0</midi-drums>
   </properties>
   <state><mute>0</mute><solo>0</solo><record>0</record><monitor>0</monitor><gain>1</gain><panning>0</panning></state>
   <controllers/>
   <clips/>
   <plugins>
EOF2
        for plugin in "$plugin_uri" urn:kel2:test:logger; do
            echo "    <plugin type=\"LV2\"><filename>$plugin</filename><index>0</index><label>$plugin</label>"
            echo "     <activated>1</activated><configs/><params/></plugin>"
        done
        cat <<'EOF2'
   </plugins>
  </track>
 </tracks>
</session>
EOF2
    } >"$work/kel2.qtr"
}

# Plays one of the model's songs from its file: "rate R", "block N", "tempo BEAT COUNT NOTE RAMPS FRAME",
# "meter BEAT BEATS NOTE FRAME", "play FROM_BEAT TO_BEAT FROM_FRAME TO_FRAME"; its one tempo holds from the start. A
# song of one meter has its notes and Qtractor's positions judged against its map too.
play_song()
{
    local song=$1 rate period count note meters from to
    read -r rate period count note meters from to < <(awk '
        $1 == "rate" { rate = $2 } $1 == "block" { period = $2 } $1 == "tempo" { count = $3; note = $4 }
        $1 == "meter" { ++meters } $1 == "play" { from = $4; to = $5 }
        END { print rate, period, count, note, meters, from, to }' "$work/songs/$song.song")
    awk '$1 == "meter" { print $5, $3, $4 }' "$work/songs/$song.song" >"$work/nodes"
    log=$work/songs/$song.log
    echo "== $song: from frame $from to $to"
    rm -rf "$HOME" "$work"/*.log "$work/transport.in"
    write_settings
    write_session "$count" "$(halvings "$note")" "$work/nodes"
    export KEL2_LV2_LOG=$log

    timeout -s INT "$limit" jackd --no-realtime -d dummy -r "$rate" -p "$period" >"$work/jackd.log" 2>&1 &
    pids+=($!)
    await "the JACK server did not start" server_runs

    local preload=()
    [ -e /dev/snd/seq ] || preload=(env LD_PRELOAD="$tools/libkel2_seq_standin.so")
    timeout -s KILL "$limit" "${preload[@]}" qtractor "$work/kel2.qtr" >"$work/qtractor.log" 2>&1 &
    pids+=($!)
    # The logger writes Qtractor's first position as the track's plug-ins start.
    await "Qtractor did not start the track's plug-ins" logged '^position'

    mkfifo "$work/transport.in"
    timeout -s KILL "$limit" jack_transport <"$work/transport.in" >"$work/transport.log" 2>&1 &
    pids+=($!)
    exec 5>"$work/transport.in"
    await "jack_transport did not become active" transport_active
    echo "locate $from" >&5
    echo play >&5
    await "Qtractor did not roll" rolled
    await "Qtractor did not write its beat at frame $to" logged_frame "$to"
    echo stop >&5
    await "Qtractor did not stop" stopped
    cleanup

    local numerator denominator
    [ "$meters" = 1 ] || return 0
    read -r _ numerator denominator <"$work/nodes"
    python3 "$here/check_qtractor_run.py" "$log" "$numerator" "$denominator" "$(awk -v c="$count" -v n="$note" \
        'BEGIN { print c * 4 / n }')" "$rate" "$period"
}

"$real_host" songs qtractor "$work/songs" >"$work/songs.txt"
mapfile -t songs <"$work/songs.txt"
failed=0
for song in "${songs[@]}"; do play_song "$song" || failed=1; done
"$real_host" compare qtractor "$work/songs" || failed=1
exit "$failed"
