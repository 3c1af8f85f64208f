#!/usr/bin/env bash
# Plays the built LV2 in the console jalv on a private JACK server with a dummy back end, and checks frame by
# frame the default pattern that jack_midi_dump takes from the plug-in's output:
#   master    a timebase master rolls the transport at 120 bpm
#   no-tempo  the transport rolls without one: jalv gives the plug-in its frame and speed only, and the plug-in
#             plays at its default 120 bpm
#   release   a timebase master rolls the transport at 140 bpm and gives up its role while it rolls: JACK then
#             starts the transport once more from a period back, and the plug-in plays on at 140 bpm as before
#   locate    a timebase master rolls the transport at 140 bpm, and it is located twice a few periods back while it
#             rolls (LOCATE_TOOL, tests/host/jack_locate.c): JACK stands a period there, and the plug-in plays
#             each landing's step at once and the notes after it on the landing's grid
# Usage: jalv_smoke.sh LV2_FOLDER PLUGIN_URI [master|no-tempo|release|locate [LOCATE_TOOL]]
# Exits 77 (skipped) when a JACK or jalv tool is missing. Never needs a real-time privilege or a sound card.
#
# The transport rolls with the server in freewheel mode, where each cycle runs to its end before the next
# begins, so no xrun can move a client's frames however loaded the machine is: the notes are judged to a frame.
# Every step is awaited by a condition; a process of the run that ends meanwhile fails it, and each process
# ends after four minutes at the latest.
set -euo pipefail

lv2_folder=$(cd "$1" && pwd)
plugin_uri=$2
mode=${3:-master}
locate_tool=${4:-}
client=kel2
limit=240

for tool in jackd jalv jack_wait jack_lsp jack_connect jack_transport jack_freewheel jack_midi_dump timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

case "$mode" in
    master | no-tempo) bpm=120 ;;
    release) bpm=140 ;;
    locate)
        bpm=140
        [ -x "$locate_tool" ] || { echo "SKIP: the locating JACK client was not built"; exit 77; }
        ;;
    *) echo "unknown mode $mode"; exit 2 ;;
esac
period=256

# JACK keeps its servers' and clients' shared memory in /dev/shm. Where the machine lets the run have a mount
# namespace of its own (as root), the run keeps it in a /dev/shm of its own, which goes with the run's last
# process however the run ends: nothing of the run reaches the machine's /dev/shm, and nothing there reaches the
# run. A caller may ask for the machine's (KEL2_RUN_SHM=machine).
if [ -z "${KEL2_RUN_SHM:-}" ] && unshare -m true 2>/dev/null; then
    KEL2_RUN_SHM=own exec unshare -m "$BASH" "${BASH_SOURCE[0]}" "$@"
fi
[ "${KEL2_RUN_SHM:-}" != own ] || mount -t tmpfs -o mode=1777 tmpfs /dev/shm

# A server of our own, so a user's JACK server is never touched; a client that finds no server fails
# instead of starting one. In the machine's /dev/shm: JACK keeps eight server entries in its registry there and
# frees the entry of a server that was killed only when a server of the same name starts: the tests of every
# build share one name, so that they never take more than one entry, and take turns on it by a lock on
# /dev/shm. Every process of the run inherits the lock and holds it until it ends, so that a run never meets
# what is left of another one; a caller that holds the lock already says so (KEL2_JACK_LOCKED).
JACK_DEFAULT_SERVER=kel2-jalv
export JACK_DEFAULT_SERVER JACK_NO_START_SERVER=1
export LV2_PATH="$lv2_folder"
if [ -z "${KEL2_JACK_LOCKED:-}" ] && [ "${KEL2_RUN_SHM:-}" != own ]; then
    exec {jack_lock}</dev/shm
    flock "$jack_lock"
fi

# shellcheck source=../../scripts/processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/processes.sh"

work=$(mktemp -d)
pids=()
names=()

# Whether a process started below is there still, if only as a zombie: once collected, its id may be another's.
child()
{
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 1
    stat=${stat##*) }
    stat=${stat#* }
    [ "${stat%% *}" = $$ ]
}

# Waits until a process started below has ended, and collects it. A signal to the script cuts a wait short; in
# the cleanup that a signal starts, a wait may return at once without collecting it, which the next command that
# bash starts does.
collect()
{
    while child "$1"; do wait "$1" 2>/dev/null || sleep 0.1; done
}

# Stops one process started below with SIGINT, on which each of them closes its JACK client or server and
# frees its shared memory: its timeout passes the signal on and, 5 s later, kills the process if it is still
# there. The timeout runs in the foreground, so it outlives the process and collects it: a JACK server that
# lingered as a zombie would block the next run.
stop_process()
{
    ! child "$1" || kill -INT "$1" 2>/dev/null || true
    collect "$1"
}

# The clients stop first and the server last: a server stopped while its clients still run may hang until it
# is killed, which leaves its shared memory behind. Closing their input ends jalv and jack_transport, and they
# get no signal: jalv breaks off the request to the server that a signal interrupts, as while it opens or
# closes its client, and leaves a client that holds the server in sync mode for its timeout in each cycle.
stop_all()
{
    exec 3>&- 4>&- || true
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        case ${names[i]} in
            jalv | transport) collect "${pids[i]}" || true ;;
            *) stop_process "${pids[i]}" || true ;;
        esac
    done
    pids=()
    names=()
}

# What a server of the name and its clients leave in /dev/shm when they are killed: their semaphores and the
# server's socket, which the next server of the name does not free. No process of the name runs while the lock
# is held and the run's processes are gone. Every JACK server and client of the user opens JACK's metadata
# database as it starts and keeps its files open: one killed while it held a lock of the database leaves it
# held, and all that open or close the database after it wait for ever. Where no process has one of its files
# open, it holds nothing of use and goes. A file is told by its device and inode, not by its name, which a file
# in another mount namespace's /dev/shm has too.
remove_server_files()
{
    rm -f /dev/shm/"jack_${JACK_DEFAULT_SERVER}_"* /dev/shm/jack_sem.*"_${JACK_DEFAULT_SERVER}_"*
    local metadata files
    metadata=/dev/shm/jack_db-$(id -u)
    if ! files=$(stat -c '%d:%i' "$metadata"/* 2>/dev/null) ||
        ! { find /proc/[0-9]*/fd -lname "$metadata/*" -exec stat -L -c '%d:%i' {} + 2>/dev/null || true; } |
        grep -qxF "$files"; then
        rm -rf "$metadata"
    fi
}

# A run that is ended while the server freewheels lets the server run in time again before its clients end. A
# process that did not end when asked was killed: what it left goes with the run. The launcher and a Ctrl-C
# send the script more than one signal: the cleanup runs to its end.
freewheeling=false
cleanup()
{
    trap '' TERM INT HUP
    ! $freewheeling || timeout -k 1 10 jack_freewheel n >/dev/null 2>&1 || true
    stop_all
    remove_server_files
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

fail()
{
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")"
        sed 's/\x1b\[[0-9;]*m//g' "$log"
    done
    exit 1
}

# Every process runs under timeout, so nothing outlives a broken run by long. Its input is the caller's (a
# background command would otherwise read /dev/null); it does not inherit the script's own ends of the input
# pipes, or closing them would not end the readers. It runs in a session of its own, out of the reach of a
# Ctrl-C to ctest's process group, which the script answers by stopping them in order: a client that a Ctrl-C
# ends in the middle of a cycle (or a second SIGINT from its timeout, in the middle of closing) holds the
# server in sync mode for its timeout in each cycle, so that the server is killed before it ends and leaves
# its shared memory behind.
start()
{
    local log=$1
    shift
    setsid timeout --foreground -k 5 "$limit" "$@" <&0 >"$work/$log.log" 2>&1 3>&- 4>&- &
    pids+=("$!")
    names+=("$log")
}

# Waits until a condition holds; fails when a process of the run ends first.
await()
{
    local what=$1 i
    shift
    until "$@"; do
        for i in "${!pids[@]}"; do
            running "${pids[i]}" || fail "$what: ${names[i]} ended"
        done
        sleep 0.1
    done
}

# The script's own JACK commands run in sessions of their own too: one that a Ctrl-C to ctest's process group
# killed would leave its socket in /dev/shm. The script answers a Ctrl-C once the command is over.
server_runs()
{
    [ "$(setsid -w jack_wait -c 2>/dev/null)" = running ]
}

# grep reads all of jack_lsp's output: a client cut off by a broken pipe upsets the server.
port_exists()
{
    setsid -w jack_lsp 2>/dev/null | grep -x "$1" >/dev/null
}

# jack_transport writes its prompt once more when it has carried out a command.
transport_did()
{
    [ "$(grep -c '^jack_transport> ' "$work/transport.log" || true)" -gt "$1" ]
}

# Where each thread of the process that a timeout started waits: the kernel's wait channel, and its stack where
# gdb is there to read it.
show_threads()
{
    local pid task
    pid=$(pgrep -P "$1" | head -n 1)
    [ -n "$pid" ] || return 0
    echo "$(cat "/proc/$pid/comm" 2>/dev/null) ($pid) has not ended; its threads:"
    for task in /proc/"$pid"/task/*; do
        echo "  $(cat "$task/comm" 2>/dev/null): $(cat "$task/wchan" 2>/dev/null)"
    done
    ! command -v gdb >/dev/null ||
        timeout -k 5 60 gdb -batch -nx -iex 'set auto-load off' -p "$pid" -ex 'thread apply all bt' 2>&1
}

note_ons()
{
    grep -cE '^ *[0-9]+: 90 3c 78 ' "$work/midi.log" || true
}

has_note_ons()
{
    [ "$(note_ons)" -ge "$1" ]
}

# The frames at which jack_midi_dump saw the note-ons, counted from its start.
note_on_frames()
{
    awk -F: '/^ *[0-9]+: 90 3c 78 / { print $1 + 0 }' "$work/midi.log"
}

# The first transport frame that jalv reported to the plug-in without a beat after reporting one with a beat,
# or nothing before that: where JACK started the transport once more when its timebase master left. A report
# is read once its last line, ending with " .", is there.
release_frame()
{
    sed 's/\x1b\[[0-9;]*m//g' "$work/jalv.log" | awk '
        /## Position ##/ { frame = ""; beat = 0 }
        /time:frame/ { split($0, parts, "\""); frame = parts[2] }
        /time:barBeat/ { beat = 1 }
        /^\ttime:.* \.$/ {
            if (beat) had_beat = 1
            else if (had_beat) { print frame; exit }
        }'
}

has_release_frame()
{
    [ -n "$(release_frame)" ]
}

# How often jalv reported the transport standing after reporting it rolling.
stops_reported()
{
    sed 's/\x1b\[[0-9;]*m//g' "$work/jalv.log" | awk '
        /## Position ##/ { speed = "" }
        /time:speed/ { split($0, parts, "\""); speed = parts[2] + 0 }
        /^\ttime:.* \.$/ {
            if (speed > 0) rolling = 1
            else if (rolling) { stops++; rolling = 0 }
        }
        END { print stops + 0 }'
}

stopped_since()
{
    [ "$(stops_reported)" -gt "$1" ]
}

# Each stand of the transport for a locate: its frame, the frame the transport had rolled on to and the periods
# it stood, once it rolls on.
stands()
{
    sed -n 's/^stood at \([0-9]*\) after \([0-9]*\) for \([0-9]*\) periods$/\1 \2 \3/p' "$work/locate.log"
}

stood_for()
{
    [ "$(stands | wc -l)" -ge "$1" ]
}

# Whether a note-on came a number of frames or more after a frame of the dump.
note_on_past()
{
    [ "$(note_on_frames | tail -n 1)" -ge "$1" ] 2>/dev/null
}

# The default pattern: note 60 at velocity 120 on the first channel, a note-on every sixteenth, each followed
# by its note-off. The i-th note-on lies i sixteenths (a fraction of frames) after a start: the note-ons set the
# start to the middle of where they put it, and every note-on must lie within a frame of it. Where a frame of
# the dump is given, the note-ons before it set where the start may lie, and every note-on must lie there
# within half a frame: a note falls on a whole frame, so on a grid of fractions of frames the later ones
# scatter over a little more than those before did. Every note but the last, which the transport's stop may
# end early, lasts as long as the first, within a frame.
check_midi()
{
    local sixteenth=$1 reference_end=${2:-} landings=${3:-} ons offs others
    ons=$(note_ons)
    offs=$(grep -cE '^ *[0-9]+: 80 3c 00 ' "$work/midi.log" || true)
    others=$(grep -E '^ *[0-9]+:' "$work/midi.log" | grep -vcE ': (90 3c 78|80 3c 00) ' || true)
    echo "captured $ons note-ons and $offs note-offs of the default pattern from $client:out"
    head -n 8 "$work/midi.log"

    [ "$others" -eq 0 ] || fail "events that are not the default pattern came out"
    local order
    order=$(grep -oE ': (90 3c 78|80 3c 00) ' "$work/midi.log" | tr -d ': ' | tr '\n' ' ')
    case " $order" in
        *" 903c78 903c78 "* | *" 803c00 803c00 "* | " 803c00 "*) fail "notes do not alternate on and off: $order" ;;
    esac

    local verdict
    verdict=$(awk -F: -v s="$sixteenth" -v reference_end="$reference_end" -v landings="$landings" -v period="$period" '
        BEGIN { n = 0 }
        /^ *[0-9]+: 90 3c 78 / { on[n] = $1 + 0; n++ }
        /^ *[0-9]+: 80 3c 00 / { if (n > 0) off[n - 1] = $1 + 0 }
        END {
            for (i = 0; i < n; ++i) {
                r = on[i] - i * s
                if (reference_end == "" || on[i] < reference_end || i == 0) {
                    if (lo == "" || r < lo) lo = r
                    if (hi == "" || r > hi) hi = r
                }
            }
            middle = (lo + hi) / 2
            for (i = 0; i < n && landings == ""; ++i) {
                r = on[i] - i * s
                d = r - middle
                if (reference_end == "" ? d > 1 || d < -1 : r > hi + 0.5 || r < lo - 0.5)
                    report(sprintf("note-on %d at frame %d lies %.2f frames off the grid", i, on[i], d))
            }
            # Where the transport was located, the first note-on after each landing lies on it within a frame,
            # and the note-ons from each landing on within a frame of the middle of their own grid.
            m = split(landings, landing, " ")
            for (k = 0; k <= m && m > 0; ++k) {
                from = k > 0 ? landing[k] - 1 : 0
                to = k < m ? landing[k + 1] - 1 : on[n - 1] + 1
                lo = hi = first = ""
                for (i = 0; i < n; ++i)
                    if (on[i] >= from && on[i] < to) {
                        if (first == "") first = i
                        r = on[i] - (i - first) * s
                        if (lo == "" || r < lo) lo = r
                        if (hi == "" || r > hi) hi = r
                    }
                if (k > 0 && (first == "" || on[first] > landing[k] + 1))
                    report(sprintf("no note-on at the landing at frame %d", landing[k]))
                if (first != "" && hi - lo > 2)
                    report(sprintf("the note-ons from frame %d on lie %.2f frames apart off their grid", on[first], hi - lo))
            }
            # A note that sounds where the transport is located ends by the landing.
            for (i = 0; i + 1 < n; ++i) {
                d = off[i] - on[i] - (off[0] - on[0])
                for (k = 1; k <= m; ++k)
                    if (d < 0 && off[i] > landing[k] - period - 1 && off[i] <= landing[k] + 1)
                        d = 0
                if (!(i in off) || d > 1 || d < -1)
                    report(sprintf("note %d at frame %d lasts %d frames, not %d", i, on[i], off[i] - on[i], off[0] - on[0]))
            }
            if (faults > 4)
                printf "and %d faults more", faults - 4
        }
        function report(fault) { if (++faults <= 4) printf "%s; ", fault }' "$work/midi.log")
    echo "frames between note-ons: $(note_on_frames | awk 'NR > 1 { printf "%d ", $1 - last } { last = $1 }')"
    [ -z "$verdict" ] || fail "the notes left a sixteenth at $bpm bpm: $verdict"
}

# A run killed outright, as by a CTest timeout, left them.
remove_server_files

# In sync mode (-S) the server waits for its clients at the end of each cycle, a while long (-t), so that no
# cycle of theirs still runs when it starts to freewheel.
# JACK takes the name for one in use while a server that held it is still in the process table, as one killed
# outright is until its parent collects it: the server is started again until the name is free, for as long as
# the test may run.
start_server()
{
    while :; do
        start jackd jackd --no-realtime -S -t 20000 -d dummy -r 48000 -p "$period"
        until server_runs || ended "${pids[-1]}"; do sleep 0.1; done
        ! server_runs || return 0
        wait "${pids[-1]}" 2>/dev/null || true
        grep -q 'server already active' "$work/jackd.log" || fail "jackd did not start: jackd ended"
        unset 'pids[-1]' 'names[-1]'
        sleep 0.1
    done
}
start_server

# jalv quits at the end of its input, so its input stays open until the end of the run. It reports each
# position it gives the plug-in (-d).
mkfifo "$work/jalv.in" "$work/transport.in"
exec 3<>"$work/jalv.in" 4<>"$work/transport.in"
start jalv stdbuf -oL jalv -d -x -n "$client" "$plugin_uri" <"$work/jalv.in"
jalv_pid=${pids[-1]}
jalv_started=$SECONDS
await "jalv did not load $plugin_uri from $lv2_folder" port_exists "$client:out"

start midi stdbuf -oL jack_midi_dump -a kel2-dump
midi_pid=${pids[-1]}
await "jack_midi_dump did not start" port_exists kel2-dump:input
setsid -w jack_connect "$client:out" kel2-dump:input >/dev/null 2>&1 || fail "cannot connect $client:out to jack_midi_dump"

# jack_transport stays the timebase master while its input is open, so the plug-in is given a tempo; without
# one JACK's transport gives only its frame.
start transport jack_transport <"$work/transport.in"
transport_pid=${pids[-1]}
commands=0
transport()
{
    printf '%s\n' "$1" >&4
    commands=$((commands + 1))
    await "jack_transport did not carry out $1" transport_did "$commands"
}
if [ "$mode" != no-tempo ]; then
    transport master
    transport "tempo $bpm"
fi

# Two locates back to a step's start (36000 frames are seven sixteenths at 140 bpm), each once the transport
# has rolled a frame past it: JACK acts on each a period or two later.
landings=(72000 108000)
if [ "$mode" = locate ]; then
    start locate "$locate_tool" "${landings[0]}" $((landings[0] + 1)) "${landings[1]}" $((landings[1] + 1))
fi

# Clients that start or end while the server freewheels may hang it: all of them are there before, and the
# server runs in time again before they end.
freewheeling=true
setsid -w jack_freewheel y || fail "the server did not freewheel"
transport play

sixteenth=$(awk -v bpm="$bpm" 'BEGIN { printf "%.6f", 48000 * 60 / bpm / 4 }')
await "fewer than sixteen note-ons of the default pattern reached jack_midi_dump" has_note_ons 16
reference_end=""
if [ "$mode" = release ]; then
    # The note-ons before the release set the grid; sixteen sixteenths more must come after it.
    transport release
    await "the transport did not roll on without its timebase master" has_release_frame
    first=$(note_on_frames | head -n 1)
    reference_end=$((first + $(release_frame)))
    await "fewer than sixteen note-ons came after the release" \
        note_on_past "$(awk -v from="$reference_end" -v s="$sixteenth" 'BEGIN { printf "%d", from + 17 * s }')"
    reference_end=$((reference_end - ${sixteenth%.*}))
    echo "the timebase master left at transport frame $(release_frame); the note-ons before frame $reference_end of the dump set the grid"
fi

landing_frames=""
if [ "$mode" = locate ]; then
    await "the transport did not stand for each locate" stood_for "${#landings[@]}"
    # Before the first locate a frame of the dump is the transport's frame after the first note-on; each landing
    # lies the periods the transport stood after where it had rolled on to, and the dump's frames go on from it.
    offset=$(note_on_frames | head -n 1)
    while read -r at after periods; do
        if [ $((after - at)) -lt 0 ] || [ $((after - at)) -gt $((4 * period)) ]; then
            fail "the transport stood at $at after rolling on to $after: not a locate a few periods back"
        fi
        landing=$((offset + after + periods * period))
        landing_frames+="$landing "
        offset=$((landing - at))
    done < <(stands)
    await "fewer than sixteen note-ons came after the last locate" \
        note_on_past "$(awk -v from="$offset" -v to="${landings[-1]}" -v s="$sixteenth" 'BEGIN { printf "%d", from + to + 17 * s }')"
    echo "the transport stood at and rolled on from $(stands | cut -d ' ' -f 1 | tr '\n' ' ')at dump frames $landing_frames"
fi

stops=$(stops_reported)
transport stop
await "the transport did not stop" stopped_since "$stops"
setsid -w jack_freewheel n || fail "the server did not stop freewheeling"
freewheeling=false

# jalv ends at the end of its input; anything but a clean exit is a fault of the plug-in or of its host. One that
# is still there shortly before its limit shows where it waits.
printf 'quit\n' >&4
exec 3>&-
until ended "$jalv_pid" || [ "$SECONDS" -ge $((jalv_started + limit - 15)) ]; do sleep 0.1; done
ended "$jalv_pid" || show_threads "$jalv_pid"
jalv_status=0
wait "$jalv_pid" || jalv_status=$?
[ "$jalv_status" -eq 0 ] || fail "jalv did not exit cleanly (status $jalv_status)"
wait "$transport_pid" || true
stop_process "$midi_pid" || true
stop_all

grep -q "Plugin: *$plugin_uri" "$work/jalv.log" || fail "jalv did not report $plugin_uri"
# The server reports xruns of its timed driver before and after; a freewheeling cycle that its clients did not
# finish would be reported by the freewheel driver.
! grep -q 'JackFreewheelDriver::Process' "$work/jackd.log" || fail "a cycle did not finish while the server freewheeled"

echo "jalv ran $plugin_uri in $mode mode"
check_midi "$sixteenth" "$reference_end" "$landing_frames"
