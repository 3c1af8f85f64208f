#!/usr/bin/env bash
# Plays the built LV2 in the console jalv on a private JACK server with a dummy back end: a timebase master
# rolls the transport at 120 bpm, or with no-tempo the transport rolls without one (jalv then gives the
# plug-in its frame and speed only, and the plug-in plays at its default 120 bpm), and jack_midi_dump listens
# to the plug-in's MIDI output.
# Usage: jalv_smoke.sh LV2_FOLDER PLUGIN_URI [no-tempo]
# Exits 77 (skipped) when a JACK or jalv tool is missing. Never needs a real-time privilege or a sound card.
set -euo pipefail

lv2_folder=$(cd "$1" && pwd)
plugin_uri=$2
mode=${3:-master}
client=kel2

for tool in jackd jalv jack_wait jack_lsp jack_connect jack_transport jack_showtime jack_midi_dump timeout; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

# A server of our own, so a user's JACK server is never touched; a client that finds no server fails
# instead of starting one. The name belongs to this build: JACK keeps a short list of servers and frees
# the entry of a server that was killed only when a server of the same name starts.
JACK_DEFAULT_SERVER="kel2-smoke-$mode-$(printf '%s' "$lv2_folder" | cksum | cut -d ' ' -f 1)"
export JACK_DEFAULT_SERVER JACK_NO_START_SERVER=1
export LV2_PATH="$lv2_folder"

work=$(mktemp -d)
pids=()

# Stops one process started below: its timeout passes the signal on and, 5 s later, kills the process if it
# is still there. The timeout runs in the foreground, so it outlives the process and collects it: a JACK
# server that lingered as a zombie would block the next run.
stop_process()
{
    kill -TERM "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null
}

# Closing their input ends jalv and jack_transport. The clients stop first; the server, stopped a moment
# after its clients have gone, ends cleanly (stopped at once it may hang until it is killed, which leaves
# its shared memory behind).
stop_all()
{
    exec 3>&- 4>&- || true
    sleep 0.3
    for ((i = ${#pids[@]} - 1; i > 0; --i)); do stop_process "${pids[i]}" || true; done
    if [ "${#pids[@]}" -gt 0 ]; then
        sleep 0.3
        stop_process "${pids[0]}" || true
    fi
    pids=()
}

cleanup()
{
    stop_all
    rm -rf "$work"
}
trap cleanup EXIT

fail()
{
    echo "FAIL: $*"
    for log in "$work"/*.log; do
        echo "--- $(basename "$log")"
        cat "$log"
    done
    exit 1
}

# Every process runs under timeout, so nothing outlives a broken run by more than 100 s. Its input is the
# caller's (a background command would otherwise read /dev/null); it does not inherit the script's own
# ends of the input pipes, or closing them would not end the readers.
start()
{
    local log=$1
    shift
    timeout --foreground -k 5 90 "$@" <&0 >"$work/$log.log" 2>&1 3>&- 4>&- &
    pids+=("$!")
}

# Waits up to a number of seconds for a JACK port of a process that must stay alive meanwhile.
wait_for_port()
{
    local port=$1 pid=$2 deadline=$((SECONDS + $3))
    # grep reads all of jack_lsp's output: a client cut off by a broken pipe upsets the server.
    until jack_lsp 2>/dev/null | grep -x "$port" >/dev/null; do
        kill -0 "$pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The transport's frame counter and whether it rolls, from the last whole line jack_showtime printed, or
# nothing when it printed none; it prints until it is interrupted, and is killed if it hangs while it
# closes its client.
transport_frame()
{
    { timeout --foreground -s INT -k 1 1 stdbuf -oL jack_showtime || true; } 2>/dev/null \
        | awk '/state: (Stopped|Rolling|Starting)/ { frame = $3; rolling = /Rolling/ }
               END { if (frame != "") print frame, rolling + 0 }'
}

# Samples the transport for up to 20 s until it rolls at a frame other than the first one seen. On a loaded
# machine the dummy driver falls behind (xruns) or restarts and moves the transport anywhere, and a sample
# may see nothing at all; a transport that is stopped, or rolls without its frame moving, never passes.
wait_for_rolling()
{
    local deadline=$((SECONDS + 20)) frame rolling
    first_frame=""
    last_frame=""
    while [ "$SECONDS" -lt "$deadline" ]; do
        read -r frame rolling <<<"$(transport_frame)" || true
        if [ -n "$frame" ]; then
            last_frame=$frame
            if [ -z "$first_frame" ]; then
                first_frame=$frame
            elif [ "$rolling" = 1 ] && [ "$frame" != "$first_frame" ]; then
                return 0
            fi
        fi
        sleep 0.2
    done
    return 1
}

# The default pattern: note 60 at velocity 120 on the first channel, each note-on followed by its note-off.
check_midi()
{
    local ons offs others
    ons=$(grep -cE '^ *[0-9]+: 90 3c 78 ' "$work/midi.log" || true)
    offs=$(grep -cE '^ *[0-9]+: 80 3c 00 ' "$work/midi.log" || true)
    others=$(grep -E '^ *[0-9]+:' "$work/midi.log" | grep -vcE ': (90 3c 78|80 3c 00) ' || true)
    echo "captured $ons note-ons and $offs note-offs of the default pattern from $client:out"
    head -n 8 "$work/midi.log"

    [ "$ons" -ge 8 ] || fail "fewer than eight note-ons of the default pattern reached jack_midi_dump"
    [ "$others" -eq 0 ] || fail "events that are not the default pattern came out"
    # At an xrun JACK hands on a port buffer that its client had not finished, so the order is checked only
    # in runs without one (the host tests check the order at every block size).
    # A sixteenth at 120 bpm and 48 kHz: the default pattern strikes one every 6000 frames. An xrun moves the
    # frames by whole periods of 256, so under load most gaps must lie within two periods of one, and in a run
    # without an xrun every gap within a frame.
    local gaps near=0 exact=0 count=0
    gaps=$(awk -F: '/^ *[0-9]+: 90 3c 78 / { if (last != "") printf "%d ", $1 - last; last = $1 }' "$work/midi.log")
    echo "frames between note-ons: $gaps"
    for gap in $gaps; do
        count=$((count + 1))
        [ "$gap" -ge 5488 ] && [ "$gap" -le 6512 ] && near=$((near + 1))
        [ "$gap" -ge 5999 ] && [ "$gap" -le 6001 ] && exact=$((exact + 1))
    done
    [ $((2 * near)) -gt "$count" ] || fail "most note-ons are not a sixteenth at 120 bpm apart"

    if grep -qi 'xrun' "$work/jackd.log"; then
        echo "xruns under load: the order of the notes and every gap are not checked"
        return
    fi
    [ "$exact" -eq "$count" ] || fail "note-ons are not a sixteenth at 120 bpm apart"
    local order
    order=$(grep -oE ': (90 3c 78|80 3c 00) ' "$work/midi.log" | tr -d ': ' | tr '\n' ' ')
    case " $order" in
        *" 903c78 903c78 "*) fail "a note-on came before the previous note ended: $order" ;;
    esac
}

start jackd jackd --no-realtime -d dummy -r 48000 -p 256
jack_wait -w -t 5 >/dev/null 2>&1 || fail "jackd did not start"

# jalv quits at the end of its input, so its input stays open until the end of the run.
mkfifo "$work/jalv.in" "$work/transport.in"
exec 3<>"$work/jalv.in" 4<>"$work/transport.in"
start jalv jalv -x -n "$client" "$plugin_uri" <"$work/jalv.in"
jalv_pid=${pids[-1]}
wait_for_port "$client:out" "$jalv_pid" 30 || fail "jalv did not load $plugin_uri from $lv2_folder"

start midi stdbuf -oL jack_midi_dump -a kel2-dump
wait_for_port kel2-dump:input "${pids[-1]}" 15 || fail "jack_midi_dump did not start"
jack_connect "$client:out" kel2-dump:input >/dev/null 2>&1 || fail "cannot connect $client:out to jack_midi_dump"

# jack_transport stays the timebase master while its input is open, so the plug-in is given a tempo;
# without one JACK's transport gives only its frame.
start transport jack_transport <"$work/transport.in"
if [ "$mode" = no-tempo ]; then
    printf 'play\n' >&4
else
    printf 'master\ntempo 120\nplay\n' >&4
fi

wait_for_rolling || fail "the transport did not roll (frame ${first_frame:-none}, then ${last_frame:-none})"

# The transport plays on until the dump holds eight note-ons, however slowly the loaded driver runs.
deadline=$((SECONDS + 20))
until [ "$(grep -cE '^ *[0-9]+: 90 3c 78 ' "$work/midi.log" || true)" -ge 8 ] || [ "$SECONDS" -ge "$deadline" ]; do
    sleep 0.2
done

printf 'stop\nquit\n' >&4

# jalv ends at the end of its input; anything but a clean exit is a fault of the plug-in or of its host.
exec 3>&-
for _ in $(seq 50); do
    kill -0 "$jalv_pid" 2>/dev/null || break
    sleep 0.1
done
jalv_status=0
stop_process "$jalv_pid" || jalv_status=$?
[ "$jalv_status" -eq 0 ] || fail "jalv did not exit cleanly (status $jalv_status)"

stop_all
grep -q "Plugin: *$plugin_uri" "$work/jalv.log" || fail "jalv did not report $plugin_uri"

echo "jalv ran $plugin_uri while the transport rolled from frame $first_frame to $last_frame"
check_midi
