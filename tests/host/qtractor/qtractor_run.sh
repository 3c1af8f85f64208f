#!/usr/bin/env bash
# Plays the built LV2 in Debian's Qtractor, headless on a private JACK server with a dummy back end, in 4/4, 6/8 and
# 2/2 at 120 quarter notes a minute: a session made here puts the LV2 on a MIDI track followed by the tests' LV2
# logger (kel2_logger.c), which writes down the plug-in's MIDI output and every position Qtractor gives the track;
# jack_transport starts the transport from the song's start and stops it four bars on. check_qtractor_run.py judges
# Qtractor's positions and the plug-in's notes against the song's map.
# Usage: qtractor_run.sh LV2_FOLDER PLUGIN_URI TOOLS_FOLDER
# TOOLS_FOLDER holds the logger's bundle, kel2_logger.lv2, and the ALSA sequencer's stand-in, which Qtractor, which
# needs a sequencer to start, is given where the machine has none (no /dev/snd/seq).
# Exits 77 (skipped) where Qtractor or a JACK tool is missing, or the run cannot have a /dev/shm of its own. Never
# needs a real-time privilege or a sound card. The display is the run's own (run-on-xvfb.sh). Every wait is for a
# condition, while the processes it waits on run; each process ends after four minutes at the latest.
set -euo pipefail

lv2_folder=$(cd "$1" && pwd)
plugin_uri=$2
tools=$(cd "$3" && pwd)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
limit=240
rate=48000
period=256
bpm=120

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
log_text() { [ ! -f "$work/notes.log" ] || tr -d '\0' <"$work/notes.log"; }
logged() { log_text | grep -q "$1"; }
rolled() { log_text | awk '$1 == "position" && $3 != 0 { f = 1 } END { exit !f }'; }
stopped() { log_text | awk '$1 == "position" && $3 != 0 { r = 1 } r && $1 == "position" && $3 == 0 { f = 1 } END { exit !f }'; }
server_runs() { jack_wait -c 2>/dev/null | grep -q '^running'; }
logged_bar() { log_text | awk -v bar="$1" '$1 == "position" && $4 >= bar { f = 1 } END { exit !f }'; }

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

# A session of one MIDI track with the LV2 and the logger after it. Qtractor counts the meter's beat as a power of
# two (beat-divisor 3: eighths) and its tempo in quarter notes; "duplex" has it follow and lead JACK's transport.
write_session()
{
    local numerator=$1 divisor=$2 plugin
    {
        cat <<EOF2
<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE qtractorSession>
<session name="kel2" version="Qtractor 0.9.31">
 <properties>
  <directory>$work</directory>
  <sample-rate>$rate</sample-rate>
  <tempo>$bpm</tempo>
  <ticks-per-beat>960</ticks-per-beat>
  <beats-per-bar>$numerator</beats-per-bar>
  <beat-divisor>$divisor</beat-divisor>
 </properties>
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

# Runs the session in one meter and judges it.
play_meter()
{
    local numerator=$1 denominator=$2 divisor=$3
    echo "== $numerator/$denominator"
    rm -rf "$HOME" "$work"/*.log "$work/transport.in"
    write_settings
    write_session "$numerator" "$divisor"
    export KEL2_LV2_LOG="$work/notes.log"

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
    echo "locate 0" >&5
    echo play >&5
    await "Qtractor did not roll" rolled
    await "Qtractor did not reach the fifth bar" logged_bar 4
    echo stop >&5
    await "Qtractor did not stop" stopped
    cleanup

    python3 "$here/check_qtractor_run.py" "$work/notes.log" "$numerator" "$denominator" "$bpm" "$rate" "$period"
}

failed=0
play_meter 4 4 2 || failed=1
play_meter 6 8 3 || failed=1
play_meter 2 2 1 || failed=1
exit "$failed"
