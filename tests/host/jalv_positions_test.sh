#!/usr/bin/env bash
# Holds the sweep's jalv model against jalv on a private JACK server with a dummy back end: jalv hosts only the tests'
# LV2 logger (kel2_logger.c), and for each of the model's songs the tests' JACK client (kel2_jack_locate) is the
# timebase master of the song's tempo and meter maps, its meters changing while the transport rolls in some;
# jack_transport locates the transport to the song's start inside a bar and plays it, and once the transport has rolled
# past the song's end the master locates it back to frame 0. The positions jalv wrote are then compared with the
# model's (kel2_real_host).
# Usage: jalv_positions_test.sh REAL_HOST_TOOL CLIENTS_FOLDER LOGGER_BUNDLE
# CLIENTS_FOLDER holds the tests' JACK clients. Exits 77 (skipped) where jalv or a JACK tool is missing, or where the
# run cannot have a /dev/shm of its own.
#
# Every wait is for a condition, and fails where a process of the run ended first. Each process ends at the end of
# its input, the server on SIGINT, and each after four minutes at the latest: a client killed, or cut off in a request
# to the server, would leave the server waiting for it in every cycle and its shared memory behind.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tool=$1
clients=$2
logger=$(cd "$3" && pwd)
limit=240

for needed in jalv jackd jack_wait jack_transport jack_freewheel timeout unshare setsid; do
    command -v "$needed" >/dev/null || { echo "SKIP: $needed is not installed"; exit 77; }
done
[ -x "$clients/kel2_jack_locate" ] || { echo "SKIP: the tests' JACK clients were not built"; exit 77; }

# JACK keeps its server's and clients' shared memory in /dev/shm: the run keeps it in a /dev/shm of its own, which
# goes with the run's last process however the run ends.
# shellcheck source=jalv_shm.sh
source "$here/jalv_shm.sh"
# shellcheck source=../../scripts/processes.sh
source "$here/../../scripts/processes.sh"
enter_private_shm "$@"

export JACK_DEFAULT_SERVER=kel2-jalv-positions JACK_NO_START_SERVER=1
work=$(mktemp -d)
mkdir -p "$work/lv2" "$work/songs"
cp -a "$logger" "$work/lv2/"
export LV2_PATH="$work/lv2"
server=""
pids=()

# Each process runs under timeout in a session of its own, out of reach of a Ctrl-C to ctest's process group, with
# the caller's input: it does not inherit the script's own ends of the input pipes, or closing them would not end it.
start()
{
    local log=$1
    shift
    setsid timeout --foreground -k 5 "$limit" "$@" <&0 >"$work/$log.log" 2>&1 3>&- 4>&- 5>&- &
}

# Waits until a process started here has ended, and collects it.
collect()
{
    while running "$1"; do wait "$1" 2>/dev/null || sleep 0.1; done
    wait "$1" 2>/dev/null || true
}

# The song's clients end at the end of their input, in the order they started.
end_clients()
{
    exec 3>&- 4>&- 5>&- || true
    local pid
    for pid in "${pids[@]}"; do collect "$pid"; done
    pids=()
}

# The server ends last, on SIGINT, on which it frees its shared memory. A run ended while the server freewheels lets
# it run in time again before its clients end; the cleanup's JACK command runs in a session of its own, out of reach
# of a second Ctrl-C.
freewheeling=false
cleanup()
{
    trap '' TERM INT HUP
    ! $freewheeling || setsid -w timeout -k 1 10 jack_freewheel n >/dev/null 2>&1 || true
    end_clients
    if [ -n "$server" ]; then
        ! running "$server" || kill -INT "$server" 2>/dev/null || true
        collect "$server"
    fi
    rm -rf "$work"
}
# shellcheck source=../support/cleanup_on_exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/cleanup_on_exit.sh"

fail()
{
    echo "FAIL: $*"
    tail -n 20 "$work"/*.log
    exit 1
}

# Waits until a condition holds; fails where a process of the run ended first.
await()
{
    local what=$1 pid
    shift
    until "$@"; do
        for pid in "$server" "${pids[@]}"; do
            running "$pid" || fail "$what: a process of the run ended"
        done
        sleep 0.1
    done
}

# The script's own JACK commands run in sessions of their own too, and read all their output.
server_runs() { [ "$(setsid -w jack_wait -c 2>/dev/null)" = running ]; }
log_text() { [ ! -f "$log" ] || tr -d '\0' <"$log"; }
# Whether jalv wrote a position with the transport standing at a frame, after one with it rolling where asked.
stood_at()
{
    log_text | awk -v frame="$1" -v after="$2" '$1 == "position" && $3 != 0 { r = 1 }
        $1 == "position" && $3 == 0 && $2 == frame && (r || !after) { f = 1 } END { exit !f }'
}
# jack_transport writes its prompt once it is active, and again once it has carried out a command.
transport_did()
{
    local prompts
    prompts=$(grep -cs '^jack_transport> ' "$work/transport.log") || true
    [ "${prompts:-0}" -gt "$1" ]
}

# Plays one song: its file's lines give the rate, the period, its tempo and meter maps, and the frames it plays from
# and to. Every client is active before the server freewheels and ends after it runs in time again: a client that
# starts or ends while it freewheels may hang it.
play_song()
{
    local song=$1 rate period from to
    read -r rate period from to < <(awk '$1 == "rate" { rate = $2 } $1 == "block" { period = $2 }
        $1 == "play" { from = $4; to = $5 } END { print rate, period, from, to }' "$work/songs/$song.song")
    log=$work/songs/$song.log
    echo "== $song: from frame $from to $to"

    # Each song has a server of its own, whose transport stands at frame 0. In sync mode the server waits for its
    # clients at the end of each cycle, and freewheeling it runs each cycle to its end before the next begins, so that
    # no xrun moves a client's frames however loaded the machine is.
    start jackd jackd --no-realtime -S -t 20000 -d dummy -r "$rate" -p "$period"
    server=$!
    await "the JACK server did not start" server_runs

    rm -f "$work"/*.in
    mkfifo "$work/jalv.in" "$work/master.in" "$work/transport.in"
    exec 3<>"$work/jalv.in" 4<>"$work/master.in" 5<>"$work/transport.in"
    # jalv gives the plug-in no position in the cycles that run before it has set itself running, just after it became
    # active, and in the cycles after them nothing has changed: that it runs shows in its prompt, which it writes
    # after that, unbuffered here.
    KEL2_LV2_LOG=$log start jalv stdbuf -o0 jalv -x -n kel2-logger urn:kel2:test:logger <"$work/jalv.in"
    pids+=($!)
    await "jalv did not start" grep -qs '^> ' "$work/jalv.log"

    # Once the song has played, the master locates the transport to frame 0.
    start master "$clients/kel2_jack_locate" --song "$work/songs/$song.song" 0 "$to" <"$work/master.in"
    pids+=($!)
    await "the timebase master did not become active" grep -qs '^active$' "$work/master.log"

    start transport jack_transport <"$work/transport.in"
    pids+=($!)
    await "jack_transport did not start" transport_did 0
    echo "locate $from" >&5
    await "jalv did not write the locate to $from" stood_at "$from" 0

    freewheeling=true
    setsid -w jack_freewheel y || fail "the server did not freewheel"
    echo play >&5
    await "the transport did not play the song to frame $to" stood_at 0 1
    setsid -w jack_freewheel n || fail "the server did not stop freewheeling"
    freewheeling=false
    echo stop >&5
    await "jack_transport did not stop the transport" transport_did 3
    end_clients
    kill -INT "$server"
    collect "$server"
    server=""
}

"$tool" songs jalv "$work/songs" >"$work/songs.txt"
mapfile -t songs <"$work/songs.txt"
for song in "${songs[@]}"; do play_song "$song" </dev/null; done
"$tool" compare jalv "$work/songs"
