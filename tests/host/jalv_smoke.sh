#!/usr/bin/env bash
# Plays the built LV2 in the console jalv on a private JACK server with a dummy back end, and checks frame by
# frame the default pattern that the tests' own recorder (tests/host/jack_record.c) takes from the plug-in's output:
#   master         a timebase master rolls the transport at 120 bpm
#   no-tempo       the transport rolls without one: jalv gives the plug-in its frame and speed only, and the
#                  plug-in plays at its default 120 bpm
#   release        a timebase master rolls the transport at 140 bpm and gives up its role while it rolls: JACK
#                  then starts the transport once more from a period back, and the plug-in plays on at 140 bpm
#   locate         a timebase master rolls the transport at 140 bpm, and it is located twice a few periods back
#                  onto a step's start while it rolls (tests/host/jack_locate.c): JACK stands a period there, and
#                  the plug-in plays each landing's step at once and the notes after it on the landing's grid
#   locate-inside  as locate, but each locate lands inside a step: back by 111, 500, 812 and 1024 frames, by
#                  3000, forward by 300, and back by 812 where a step starts in the cycle JACK stands for; each
#                  landing must sound at once, the notes after it lie a sixteenth apart from it up to the next
#                  chainer step and on the song's grid from there, as the position jalv gave the plug-in at the
#                  landing puts it, and the cycle JACK stands for strikes no step that the landing strikes again
#   tempo-map      the tests' client is the timebase master of a song at 140 bpm that goes on at 120 bpm from a
#                  frame while the transport rolls (the beats before the change stay), and the transport is located
#                  back into the middle of a bar: only the beat within the bar (time:barBeat) that jalv gives
#                  tells where the song is there, and the notes must lie on its grid
#   meter-6-8, meter-7-8, meter-2-2, meter-3-2
#                  as tempo-map, in that meter, its tempos in the meter's note as JACK counts them: jalv passes them
#                  on in the LV2 time vocabulary, and the notes must lie on the grid of its positions read that way
# Usage: jalv_smoke.sh LV2_FOLDER PLUGIN_URI CLIENTS_FOLDER [MODE]
# CLIENTS_FOLDER holds the tests' JACK clients, kel2_jack_record and kel2_jack_locate.
# Exits 77 (skipped) when a JACK or jalv tool is missing, or where the run would share the machine's /dev/shm with
# JACK of the user (jalv_shm.sh). Never needs a real-time privilege or a sound card.
#
# The transport rolls with the server in freewheel mode, where each cycle runs to its end before the next
# begins, so no xrun can move a client's frames however loaded the machine is: the notes are judged to a frame.
# Every step is awaited by a condition; a process of the run that ends meanwhile fails it, and each process
# ends after four minutes at the latest.
set -euo pipefail

lv2_folder=$(cd "$1" && pwd)
plugin_uri=$2
clients_folder=$3
mode=${4:-master}
client=kel2
limit=240

for tool in jackd jalv jack_wait jack_lsp jack_transport jack_freewheel timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
record_tool=$clients_folder/kel2_jack_record
locate_tool=$clients_folder/kel2_jack_locate
[ -x "$record_tool" ] && [ -x "$locate_tool" ] || { echo "SKIP: the tests' JACK clients were not built"; exit 77; }

case "$mode" in
    master | no-tempo) bpm=120 ;;
    release | locate | locate-inside | tempo-map) bpm=140 ;;
    # The slower of the song's tempos, in quarter notes a minute.
    meter-6-8 | meter-2-2) bpm=90 ;;
    meter-3-2) bpm=120 ;;
    meter-7-8) bpm=150 ;;
    *) echo "unknown mode $mode"; exit 2 ;;
esac
period=256

# JACK keeps its servers' and clients' shared memory in /dev/shm. Where the machine lets the run have a mount
# namespace of its own (jalv_shm.sh), the run keeps it in a /dev/shm of its own, which goes with the run's last
# process however the run ends: nothing of the run reaches the machine's /dev/shm, and nothing there reaches the
# run. A caller may ask for the machine's (KEL2_RUN_SHM=machine). In the machine's, the run skips while JACK of
# the user runs.
# shellcheck source=jalv_shm.sh
source "$(dirname "${BASH_SOURCE[0]}")/jalv_shm.sh"
if [ -z "${KEL2_RUN_SHM:-}" ] && options=$(private_shm_options); then
    KEL2_RUN_SHM=own exec unshare "$options" "$BASH" "${BASH_SOURCE[0]}" "$@"
fi
case ${KEL2_RUN_SHM:-} in
    own) mount -t tmpfs -o mode=1777 tmpfs /dev/shm ;;
    machine) skip_beside_user_jack "the caller asked for the machine's /dev/shm (KEL2_RUN_SHM=machine)" ;;
    *) skip_beside_user_jack "no /dev/shm of the run's own can be had here (unshare -m and unshare -rm fail)" ;;
esac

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

# Stops the server with SIGINT, on which it closes and frees its shared memory: its timeout passes the signal on
# and, 5 s later, kills the server if it is still there. The timeout runs in the foreground, so it outlives the
# server and collects it: a JACK server that lingered as a zombie would block the next run.
stop_process()
{
    ! child "$1" || kill -INT "$1" 2>/dev/null || true
    collect "$1"
}

# The clients stop first and the server last: a server stopped while its clients still run may hang until it
# is killed, which leaves its shared memory behind. Closing their input ends every client, and none gets a
# signal: a client that a signal ends, or breaks off a request to the server in, while it opens, activates or
# closes its client (jalv, jack_transport and jack_midi_dump do; the tests' own clients block the signals),
# leaves the server waiting on it, in sync mode for its timeout in each cycle, and the clients that end after it
# waiting on the server, until the run is killed.
stop_all()
{
    exec 3>&- 4>&- 5>&- || true
    local i
    for ((i = ${#pids[@]} - 1; i >= 0; --i)); do
        case ${names[i]} in
            jackd) stop_process "${pids[i]}" || true ;;
            *) collect "${pids[i]}" || true ;;
        esac
    done
    pids=()
    names=()
}

# What a server of the name and its clients leave in /dev/shm when they are killed: their semaphores and the
# server's socket, which the next server of the name does not free. No process of the name runs while the lock
# is held and the run's processes are gone. A JACK server or client killed while it held a lock of JACK's
# metadata database leaves it held, and all that open or close the database after it wait for ever. Where no
# process has one of its files open, it holds nothing of use and goes.
remove_server_files()
{
    rm -f /dev/shm/"jack_${JACK_DEFAULT_SERVER}_"* /dev/shm/jack_sem.*"_${JACK_DEFAULT_SERVER}_"*
    [ -n "$(metadata_holders)" ] || rm -rf "/dev/shm/jack_db-$(id -u)"
}

# A run that is ended while the server freewheels lets the server run in time again before its clients end. A
# process that did not end when asked was killed: what it left goes with the run. The launcher and a Ctrl-C
# send the script more than one signal: the cleanup runs to its end, and its JACK command runs in a session of
# its own, out of a second Ctrl-C's reach.
freewheeling=false
cleanup()
{
    trap '' TERM INT HUP
    ! $freewheeling || setsid -w timeout -k 1 10 jack_freewheel n >/dev/null 2>&1 || true
    stop_all
    remove_server_files
    rm -rf "$work"
}
# shellcheck source=../support/cleanup_on_exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/cleanup_on_exit.sh"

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
    setsid timeout --foreground -k 5 "$limit" "$@" <&0 >"$work/$log.log" 2>&1 3>&- 4>&- 5>&- &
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
    pid=$(pgrep -P "$1" | sed -n 1p)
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

# The frames at which the recorder saw the note-ons, counted from its first cycle.
note_on_frames()
{
    awk -F: '/^ *[0-9]+: 90 3c 78 / { print $1 + 0 }' "$work/midi.log"
}

# The first of them. Each pipe's reader here reads to the end: a writer cut off by a reader that stopped early
# fails the pipe, and with it the script.
first_note_on_frame()
{
    note_on_frames | sed -n 1p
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
check_events()
{
    local ons offs others
    ons=$(note_ons)
    offs=$(grep -cE '^ *[0-9]+: 80 3c 00 ' "$work/midi.log" || true)
    others=$(grep -E '^ *[0-9]+:' "$work/midi.log" | grep -vcE ': (90 3c 78|80 3c 00) ' || true)
    echo "captured $ons note-ons and $offs note-offs of the default pattern from $client:out"
    awk '/^ *[0-9]+:/ && ++shown <= 8' "$work/midi.log"

    [ "$others" -eq 0 ] || fail "events that are not the default pattern came out"
    local order
    order=$(grep -oE ': (90 3c 78|80 3c 00) ' "$work/midi.log" | tr -d ': ' | tr '\n' ' ')
    case " $order" in
        *" 903c78 903c78 "* | *" 803c00 803c00 "* | " 803c00 "*) fail "notes do not alternate on and off: $order" ;;
    esac
    echo "frames between note-ons: $(note_on_frames | awk 'NR > 1 { printf "%d ", $1 - last } { last = $1 }')"
}

check_midi()
{
    local sixteenth=$1 reference_end=${2:-} landings=${3:-}
    check_events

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
    [ -z "$verdict" ] || fail "the notes left a sixteenth at $bpm bpm: $verdict"
}


# Whether a line of a process's log matches a pattern.
log_has()
{
    grep -qE -- "$2" "$work/$1.log"
}

# The positions jalv gave the plug-in (-d), one a line once its report is complete: frame, speed, bar, beat within
# the bar and tempo, "-" for what it did not give.
positions()
{
    sed 's/\x1b\[[0-9;]*m//g' "$work/jalv.log" | awk '
        function value(line, parts) { split(line, parts, "\""); return parts[2] }
        /## Position ##/ { frame = speed = bar = bar_beat = tempo = "-"; beats_per_bar = beat_unit = 4 }
        /time:frame "/ { frame = value($0) }
        /time:speed "/ { speed = value($0) + 0 }
        /time:bar "/ { bar = value($0) }
        /time:barBeat "/ { bar_beat = value($0) }
        /time:beatsPerMinute "/ { tempo = value($0) }
        /time:beatsPerBar "/ { beats_per_bar = value($0) }
        /time:beatUnit "/ { beat_unit = value($0) }
        /^\ttime:.* \.$/ { print frame, speed, bar, bar_beat, tempo, beats_per_bar, beat_unit }'
}

# The frames of the recorder at which the transport rolled on from a stand or a start: the first is the start.
rolling_frames()
{
    awk '/^transport [0-9]+ rolling / { print $2 }' "$work/midi.log"
}

# Where to locate for each size asked for (-N back, +N forward, s-N back where a step starts in the cycle JACK
# stands for): "TO AT SIZE" a line. JACK acts on a locate asked in the cycle at frame P two periods later: it
# stands at the landing in the cycle that would have rolled from P + 2 periods, and rolls on from the landing
# in the next. The transport starts at frame 0 and rolls in periods from each landing, so the cycles' frames
# are known ahead. Each landing lies 32 frames or more inside a step, no step starts within 16 frames of the
# cycle JACK stands for (but for s-N, where one starts inside it by 16 frames or more) nor, back, between the
# landing and that cycle, and each locate comes four sixteenths or more after the landing before.
plan_locates()
{
    awk -v s="$sixteenth" -v period="$period" -v sizes="$*" '
        function inside(f,   d) { d = f - int(f / s + 0.5) * s; return d >= 32 || d <= -32 }
        function step_in(a, b,   k) { k = int(a / s); if (k * s < a) k++; return k * s <= b }
        BEGIN {
            n = split(sizes, wanted, " ")
            origin = 0
            earliest = 4 * s
            for (i = 1; i <= n; ++i) {
                size = wanted[i]
                special = substr(size, 1, 1) == "s"
                if (special) size = substr(size, 2)
                for (p = origin + period * int((earliest - origin) / period + 1); ; p += period) {
                    r = p + 2 * period
                    l = r + size
                    if (!inside(l)) continue
                    if (special) {
                        k = int(r / s) + 1
                        if (k * s - r < 16 || k * s - r > period - 16 || step_in(l - 32, r)) continue
                    } else if (step_in(r - 16, r + period + 16) || (size < 0 && step_in(l - 32, r))) continue
                    break
                }
                printf "%d %d %s\n", l, p, wanted[i]
                origin = l
                earliest = l + 4 * s
            }
        }'
}

# The default pattern judged against the song that the positions jalv gave the plug-in describe, in 4/4: each
# position with the transport rolling gives the beat (bar times four plus the beat within the bar) and the tempo
# at its frame, and holds until the next. The plug-in's notes come a few frames after their place (five at the
# time of writing), as much at every note: the note-ons from the start to the first position after it set that
# lag, as the middle of where they lie, and every note-on must then lie within a frame of its place. In each
# stretch the transport rolls (a start or a landing, as the recorder saw it), a note-on must come at the stretch's
# start (a landing sounds at once, inside a step too), then a sixteenth apart from there up to the next chainer
# step (the default pattern's blocks last a beat), as the plug-in starts a block inside a chainer step and as
# it plays a locate of more than 1024 frames back, and from there at each sixteenth of the song; no other. A
# position tells the beat only to a tick of its timebase master (jack_transport counts 1920 a beat and cuts the
# rest off, TICKS), so a sixteenth of the song may come up to a tick's frames before where the position puts it.
# In each cycle
# JACK stands for a locate, the plug-in plays on through: a step it strikes there, counted from where the
# transport had rolled on to, must lie before the step the landing strikes, or the landing strikes it again.
# Every note but one cut by a locate, one struck from a landing inside a step up to the next chainer step (which
# may end where the chainer step's first note begins) and the last lasts as long as the first in beats, within a
# frame.
check_grid()
{
    local one_tempo=$1 verdict
    positions >"$work/positions"
    verdict=$(awk -v rate=48000 -v one_tempo="$one_tempo" '
        # jalv gives its beat within the bar as a float: the grid it makes may lie that far off whole frames.
        BEGIN { np = nt = non = 0; float_off = 0.001 }
        # In quarter notes: the LV2 time vocabulary counts the beat within the bar and the tempo in the meter'\''s note.
        FNR == NR { q = 4 / $7; pf[np] = $1; ps[np] = $2 > 0 && $3 != "-"; pb[np] = ($3 * $6 + $4) * q; pt[np] = $5 * q; np++; next }
        /^transport / { td[nt] = $2; ts[nt] = $3; tf[nt] = $4; nt++ }
        /^ *[0-9]+: 90 3c 78 / { on[non++] = $1 + 0 }
        /^ *[0-9]+: 80 3c 00 / { if (non > 0) off[non - 1] = $1 + 0 }
        function report(fault) { ++stretch_faults; if (++faults <= 24) printf "%s; ", fault }
        function beat_at(f,   j) { for (j = pieces - 1; j > 0 && qf[j] > f; --j); return qb[j] + (f - qf[j]) * qt[j] / (60 * rate) }
        function tempo_at(f,   j) { for (j = pieces - 1; j > 0 && qf[j] > f; --j); return qt[j] }
        function frame_of(b,   j) { for (j = pieces - 1; j > 0 && qb[j] > b; --j); return qf[j] + (b - qb[j]) * 60 * rate / qt[j] }
        # The positions of the stretch that rolls from the recorder line t: the first at its start, then any at a
        # tempo change up to the next stand or stop; false where jalv gave none at its start.
        function stretch(t) {
            d0 = td[t]; f0 = tf[t]
            dend = t + 1 < nt ? td[t + 1] : on[non - 1] + 2
            fend = f0 + dend - d0
            while (p < np && !(ps[p] && pf[p] == f0)) ++p
            if (p == np) return 0
            pieces = 0
            for (; p < np && ps[p] && (pieces == 0 || (pf[p] > f0 && pf[p] < fend)); ++p) {
                qf[pieces] = pf[p]; qb[pieces] = pb[p]; qt[pieces] = pt[p]; pieces++
            }
            return 1
        }
        # Judges the note-ons against the song at a lag; the first time only to gather where the note-ons lie
        # around their places (within three frames), to set the lag to the middle of that.
        function judge(final,   t, i, j, k, m, b, x, r, best, d, e, start_step, start_on_step, chainer_end, exact, on_grid) {
            p = 0
            dur = ""
            had_stretch = 0
            split("", seen); split("", partial); split("", cut); split("", tempo)
            for (t = 0; t < nt; ++t) {
                if (ts[t] != "rolling") continue
                if (!stretch(t)) {
                    if (final) report(sprintf("jalv gave the plug-in no rolling position at transport frame %d", tf[t]))
                    break
                }
                if (final && had_stretch)
                    printf "from transport frame %d: %s\n", from, stretch_faults ? stretch_faults " faults" : "as it should" > "/dev/stderr"
                from = f0
                stretch_faults = 0
                start_step = int(qb[0] * 4 + 1e-6)
                start_on_step = (qb[0] * 4 - start_step) * 15 * rate / qt[0] < 0.5
                # A stand before this stretch: what the plug-in struck there must lie before the landing'\''s step.
                if (t > 0 && ts[t - 1] != "rolling" && had_stretch) {
                    for (i = 0; i < non; ++i)
                        if (on[i] >= td[t - 1] + lag - 1 && on[i] < d0 + lag - 1) {
                            b = last_beat + (on[i] - lag - td[t - 1]) * last_tempo / (60 * rate)
                            k = int(b * 4 + 0.5)
                            if (k >= start_step && final)
                                report(sprintf("the cycle JACK stood for before the landing at transport frame %d struck the step at beat %.2f (frame %d), which the landing strikes again", f0, k / 4, on[i]))
                            cut[i] = 1
                        }
                }
                # The note-ons expected: at the start, a sixteenth apart from there within its chainer step, then
                # at each sixteenth of the song, which may come up to the frames the position cut off earlier.
                exact = one_tempo ? f0 - qb[0] * 60 * rate / qt[0] : 0
                if (exact < 0) exact = 0
                m = 0
                slack[m] = 0
                want[m++] = d0 + lag
                chainer_end = int(qb[0] + 1e-6) + 1
                for (j = 1; qb[0] + j / 4 < chainer_end - 1e-6; ++j) {
                    x = d0 + lag + j * 15 * rate / qt[0]
                    if (x >= dend + lag - 1) break
                    slack[m] = 0
                    want[m++] = x
                }
                on_grid = m
                for (k = chainer_end * 4; ; ++k) {
                    x = d0 + frame_of(k / 4) - f0 + lag
                    if (x >= dend + lag - 1) break
                    slack[m] = exact
                    want[m++] = x
                }
                for (i = 0; i < non; ++i) {
                    if (on[i] < d0 + lag - 1 || on[i] >= dend + lag - 1) continue
                    best = -1
                    for (j = 0; j < m; ++j) {
                        if (!final) {
                            r = on[i] - want[j] + lag
                            if (slack[j] == 0 && r - lag <= 3 && lag - r <= 3) {
                                if (lo == "" || r < lo) lo = r
                                if (hi == "" || r > hi) hi = r
                            }
                        } else if (on[i] - want[j] <= 1 + float_off && want[j] - on[i] <= 1 + slack[j] + float_off)
                            best = j
                    }
                    if (!final) continue
                    if (best < 0) {
                        report(sprintf("the note-on at frame %d (transport frame %d, beat %.4f) lies off the grid of the stretch from transport frame %d", on[i], f0 + on[i] - lag - d0, beat_at(f0 + on[i] - lag - d0), f0))
                        continue
                    }
                    if (seen[t, best]++) report(sprintf("two note-ons at the sixteenth at frame %.1f", want[best]))
                    if (best < on_grid && !start_on_step) partial[i] = 1
                    tempo[i] = tempo_at(f0 + on[i] - lag - d0)
                    if (dur == "" && i + 1 < non && (i in off)) dur = (off[i] - on[i]) * tempo[i]
                }
                for (j = 0; j < m && final; ++j)
                    if (!seen[t, j])
                        report(j == 0 ? sprintf("no note-on at the landing at frame %.1f (transport frame %d, beat %.4f)", want[0], f0, qb[0]) \
                                      : sprintf("no note-on at the sixteenth at frame %.1f (transport frame %.1f)", want[j], want[j] - lag - d0 + f0))
                # Where the song had got to when the transport stood, at the tempo it had.
                last_beat = beat_at(fend)
                last_tempo = qt[pieces - 1]
                had_stretch = 1
            }
            if (final && had_stretch)
                printf "from transport frame %d: %s\n", from, stretch_faults ? stretch_faults " faults" : "as it should" > "/dev/stderr"
            for (i = 0; i + 1 < non && dur != "" && final; ++i) {
                if (!(i in off)) { report(sprintf("the note at frame %d never ends", on[i])); continue }
                d = off[i] - on[i]
                e = i in tempo ? dur / tempo[i] : d
                if (d - e <= 1 && e - d <= 1) continue
                if (partial[i] && d <= e + 1) continue
                # Cut by a locate: it ends in the cycle JACK stands for or at the landing.
                for (t = 1; t + 1 < nt; ++t)
                    if (ts[t] != "rolling" && ts[t + 1] == "rolling" && off[i] >= td[t] + lag - 1 && off[i] <= td[t + 1] + lag + 1) break
                if (t + 1 < nt && !cut[i]) continue
                report(sprintf("the note at frame %d lasts %d frames, not %.0f", on[i], d, e))
            }
        }
        END {
            # A first guess at the lag: the first note-on after the start.
            for (t = 0; t < nt && ts[t] != "rolling"; ++t);
            for (i = 0; i < non && t < nt && on[i] < td[t]; ++i);
            if (t == nt || i == non) { report("no note-on came after the transport rolled"); exit }
            lag = on[i] - td[t]
            lo = hi = ""
            judge(0)
            if (lo == "") { report("no note-on came near its place"); exit }
            lag = (lo + hi) / 2
            printf "note-ons lag their place by %.2f frames (%.2f to %.2f); the note-ons of each stretch the transport rolled:\n", lag, lo, hi > "/dev/stderr"
            judge(1)
            if (faults > 24) printf "and %d faults more", faults - 24
        }' "$work/positions" "$work/midi.log")
    [ -z "$verdict" ] || fail "the notes left the grid of the positions jalv gave the plug-in: $verdict"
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

# jalv quits at the end of its input, as the tests' clients do, so their inputs stay open until the end of the
# run. jalv reports each position it gives the plug-in (-d).
mkfifo "$work/jalv.in" "$work/transport.in" "$work/clients.in"
exec 3<>"$work/jalv.in" 4<>"$work/transport.in" 5<>"$work/clients.in"
start jalv stdbuf -oL jalv -d -x -n "$client" "$plugin_uri" <"$work/jalv.in"
jalv_pid=${pids[-1]}
jalv_started=$SECONDS
await "jalv did not load $plugin_uri from $lv2_folder" port_exists "$client:out"

# A port exists before its client is active, and JACK connects only the ports of clients that say they are
# active: the recorder asks JACK to connect the plug-in's output to it until JACK does. jalv reports the first
# position in its first cycle, so that it is in the server's graph too.
start midi "$record_tool" kel2-record "$client:out" <"$work/clients.in"
record_pid=${pids[-1]}
await "the recorder did not become active" log_has midi '^active$'
await "JACK did not connect $client:out to the recorder" log_has midi '^connected '
await "jalv did not run a cycle" log_has jalv '## Position ##'

# jack_transport stays the timebase master while its input is open, so the plug-in is given a tempo; without
# one JACK's transport gives only its frame. It writes its first prompt once it is active.
start transport jack_transport <"$work/transport.in"
transport_pid=${pids[-1]}
commands=0
transport()
{
    printf '%s\n' "$1" >&4
    commands=$((commands + 1))
    await "jack_transport did not carry out $1" transport_did "$commands"
}
await "jack_transport did not become active" transport_did 0
case "$mode" in
    no-tempo | tempo-map | meter-*) ;;
    *)
        transport master
        transport "tempo $bpm"
        ;;
esac

sixteenth=$(awk -v bpm="$bpm" 'BEGIN { printf "%.6f", 48000 * 60 / bpm / 4 }')
# The locating client: in locate mode two locates back onto a step's start (36000 frames are seven sixteenths at
# 140 bpm), each once the transport has rolled a frame past it; in locate-inside mode locates that land inside
# steps; in tempo-map mode it is the timebase master too, of a song at 140 bpm up to frame 36864 (beat 1.792) and
# at 120 bpm from there, and locates back onto frame 221856, beat 9.5 (the third beat of bar 3), three sixteenths
# at 120 bpm after it. It must be active before the transport rolls, or it would first see it far past the
# frames it waits for.
landings=()
locate_arguments=()
case "$mode" in
    locate)
        landings=(72000 108000)
        locate_arguments=("${landings[0]}" $((landings[0] + 1)) "${landings[1]}" $((landings[1] + 1)))
        ;;
    locate-inside)
        plan=$(plan_locates -111 -500 -812 -1024 -3000 +300 s-812)
        echo "locates planned (landing, frame asked at, size):"
        echo "$plan"
        while read -r to at _; do
            landings+=("$to")
            locate_arguments+=("$to" "$at")
        done <<<"$plan"
        ;;
    tempo-map)
        landings=(221856)
        locate_arguments=(--tempo 140 36864 120 221856 239856)
        ;;
    # Songs in other meters, their tempos in the meter's notes, each with a tempo change at a cycle's start off the
    # sixteenths and a locate back onto a sixteenth inside a bar, three sixteenths at the second tempo after it: 6/8
    # at 240 eighths, 180 from frame 96768, onto beat 13.25 (bar 4); 7/8 at 150 eighths, 300 from frame 96256, onto
    # beat 11.75 (bar 3); 2/2 at 60 halves, 45 from frame 96768, onto beat 13.5 (bar 3); 3/2 at 45 halves, 60 from
    # frame 96256, onto beat 9.25 (bar 1).
    meter-6-8)
        landings=(391744)
        locate_arguments=(--meter 6 8 --tempo 240 96768 180 391744 415744)
        ;;
    meter-7-8)
        landings=(273728)
        locate_arguments=(--meter 7 8 --tempo 150 96256 300 273728 288128)
        ;;
    meter-2-2)
        landings=(399744)
        locate_arguments=(--meter 2 2 --tempo 60 96768 45 399744 423744)
        ;;
    meter-3-2)
        landings=(246064)
        locate_arguments=(--meter 3 2 --tempo 45 96256 60 246064 264064)
        ;;
esac
if [ "${#landings[@]}" -gt 0 ]; then
    start locate "$locate_tool" "${locate_arguments[@]}" <"$work/clients.in"
    await "the locating client did not become active" log_has locate '^active$'
fi

# Clients that start or end while the server freewheels may hang it: all of them are there before, and the
# server runs in time again before they end.
freewheeling=true
setsid -w jack_freewheel y || fail "the server did not freewheel"
transport play

await "fewer than sixteen note-ons of the default pattern reached the recorder" has_note_ons 16
reference_end=""
if [ "$mode" = release ]; then
    # The note-ons before the release set the grid; sixteen sixteenths more must come after it.
    transport release
    await "the transport did not roll on without its timebase master" has_release_frame
    first=$(first_note_on_frame)
    reference_end=$((first + $(release_frame)))
    await "fewer than sixteen note-ons came after the release" \
        note_on_past "$(awk -v from="$reference_end" -v s="$sixteenth" 'BEGIN { printf "%d", from + 17 * s }')"
    reference_end=$((reference_end - ${sixteenth%.*}))
    echo "the timebase master left at transport frame $(release_frame); the note-ons before frame $reference_end of the dump set the grid"
fi

landing_frames=""
if [ "${#landings[@]}" -gt 0 ]; then
    await "the transport did not stand for each locate" stood_for "${#landings[@]}"
    await "the recorder did not see the transport roll on from each landing" \
        eval '[ "$(rolling_frames | wc -l)" -gt "${#landings[@]}" ]'
    # Each stand lies where it was asked for, in locate mode a few periods back; the recorder saw where the
    # transport rolled on from each landing.
    index=0
    while read -r at after periods; do
        if [ "$at" != "${landings[index]}" ] ||
            { [ "$mode" = locate ] && { [ $((after - at)) -lt 0 ] || [ $((after - at)) -gt $((4 * period)) ]; }; }; then
            fail "the transport stood at $at after rolling on to $after: not the locate to ${landings[index]} asked for"
        fi
        echo "the transport stood at $at for $periods periods after rolling on to $after: a locate by $((at - after)) frames"
        index=$((index + 1))
    done < <(stands)
    # As frames of the note-ons: the first note-on came at the start, and the landings lie as far after it.
    landing_frames=$(rolling_frames | awk -v first="$(first_note_on_frame)" 'NR == 1 { start = $1 } NR > 1 { printf "%d ", first + $1 - start }')
    last_landing=$(rolling_frames | tail -n 1)
    await "fewer than sixteen note-ons came after the last locate" \
        note_on_past "$(awk -v from="$last_landing" -v s="$sixteenth" 'BEGIN { printf "%d", from + 17 * s }')"
    echo "the transport rolled on from $(stands | cut -d ' ' -f 1 | tr '\n' ' ')at the recorder's frames $landing_frames"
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
stop_all

grep -q "Plugin: *$plugin_uri" "$work/jalv.log" || fail "jalv did not report $plugin_uri"
# The server reports xruns of its timed driver before and after; a freewheeling cycle that its clients did not
# finish would be reported by the freewheel driver.
! grep -q 'JackFreewheelDriver::Process' "$work/jackd.log" || fail "a cycle did not finish while the server freewheeled"
# The recorder wrote each event it took, and that it lost none.
log_has midi '^recorded [0-9]+ events, lost 0$' || fail "the recorder lost events or did not end cleanly: $(grep -E '^(lost|recorded) ' "$work/midi.log" | tr '\n' ' ')"

echo "jalv ran $plugin_uri in $mode mode"
if [ "${#landings[@]}" -gt 0 ]; then
    echo "the positions jalv gave the plug-in (frame, speed, bar, beat within the bar, tempo, beats a bar, beat unit):"
    positions | sed 's/^/  /'
fi
case "$mode" in
    locate-inside | tempo-map | meter-*)
        check_events
        if [ "$mode" = locate-inside ]; then check_grid 1; else check_grid 0; fi
        ;;
    *) check_midi "$sixteenth" "$reference_end" "$landing_frames" ;;
esac
