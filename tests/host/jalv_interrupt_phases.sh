#!/usr/bin/env bash
# A soak of the jalv runs against a Ctrl-C, not run by ctest (it takes minutes): runs kel2_jalv_locate in ctest in
# a process group of its own, sends SIGINT to the whole group at a moment of the run, and checks that nothing of
# the run is left: no process, no file of its JACK server in the machine's /dev/shm, no folder of it in /tmp.
# The moments: as the server starts, as jalv, the recorder, jack_transport and the locating client start, as the
# server starts to freewheel (once the locating client is active), as the transport starts to roll, once it stood for a locate, as it stops, as jalv
# quits, and at a random time; each a few milliseconds later at random.
# Usage: jalv_interrupt_phases.sh BUILD_FOLDER ROUNDS [own|machine]
#   own      each run keeps JACK's shared memory in a /dev/shm of its own where the machine gives it one (the default)
#   machine  each run uses the machine's /dev/shm (KEL2_RUN_SHM=machine)
set -uo pipefail

build=$(cd "$1" && pwd)
rounds=$2
shm=${3:-own}
phases=(server jalv recorder transport locate freewheel play stood stop quit random)
[ "$shm" = machine ] && export KEL2_RUN_SHM=machine

# The processes that descend from a process, itself left out.
descendants()
{
    ps -eo pid=,ppid= | awk -v root="$1" '
        { parent[$1] = $2; pids[++n] = $1 }
        END {
            for (i = 1; i <= n; ++i) {
                for (p = parent[pids[i]]; p != "" && p != 0 && p != 1; p = parent[p])
                    if (p == root) { print pids[i]; break }
            }
        }'
}

named()
{
    local pid
    for pid in $(descendants "$runner"); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = "$1" ] && return 0
    done
    return 1
}

# The folder of the run's logs, once the script has made it.
work_folder()
{
    local pid folder
    if [ -n "$work" ]; then echo "$work"; return 0; fi
    for pid in $(descendants "$runner"); do
        folder=$({ tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | sed -n 's/^TMPDIR=\(.*\/kel2-run-[^/]*\)$/\1/p' | head -n 1)
        [ -n "$folder" ] || continue
        run_folder=$folder
        work=$(ls -d "$folder"/tmp.* 2>/dev/null | head -n 1)
        echo "$work"
        return 0
    done
    return 1
}

logged()
{
    [ -n "$work" ] || work_folder >/dev/null || return 1
    [ -n "$work" ] && grep -qE -- "$2" "$work/$1.log" 2>/dev/null
}

reached()
{
    case $1 in
        server) named jackd ;;
        jalv) named jalv ;;
        recorder) named kel2_jack_recor ;;
        transport) named jack_transport ;;
        locate) named kel2_jack_locat ;;
        freewheel) logged locate '^active$' ;;
        play) logged transport 'play' ;;
        stood) logged locate '^stood at' ;;
        stop) logged transport 'stop' ;;
        quit) logged transport 'quit' ;;
        random) [ "$SECONDS" -ge "$random_at" ] ;;
    esac
}

server_files()
{
    ls /dev/shm | grep -E '^(jack-[0-9]+-|jack_db-|jack_kel2-jalv_|jack_sem\..*_kel2-jalv_)' || true
}

# When a process started (since boot), which tells it from a later one of the same id.
started()
{
    local stat
    read -r stat 2>/dev/null <"/proc/$1/stat" || return 0
    stat=${stat##*) }
    echo "$stat" | cut -d ' ' -f 20
}

# What is left of the run. Its processes are told by the folder the launcher gave it, where it was seen; where
# the run was ended before its script started, by the descendants of ctest that are still there.
left_over()
{
    local pid
    for pid in $( if [ -n "$run_folder" ]; then grep -lzxF "TMPDIR=$run_folder" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3
                  else for orphan in $orphans; do [ "$(started "${orphan%:*}")" = "${orphan#*:}" ] && echo "${orphan%:*}"; done; fi); do
        [ -d "/proc/$pid" ] || continue
        echo "process $pid ($({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null))"
    done
    [ -z "$run_folder" ] || [ ! -e "$run_folder" ] || echo "folder $run_folder"
    server_files | grep -vxF -f "$before_shm" | sed 's|^|/dev/shm/|'
    ls -d /tmp/jalv-* 2>/dev/null | grep -vxF -f "$before_tmp"
}

before_shm=$(mktemp)
before_tmp=$(mktemp)
failures=0
runs=0
for round in $(seq "$rounds"); do
    for phase in "${phases[@]}"; do
        server_files >"$before_shm"
        ls -d /tmp/jalv-* 2>/dev/null >"$before_tmp"
        random_at=$((SECONDS + RANDOM % 6))
        run_folder=""
        work=""
        output=$(mktemp)
        setsid env --default-signal=INT ctest --test-dir "$build" -R '^kel2_jalv_locate$' --output-on-failure >"$output" 2>&1 &
        runner=$!
        hit=false
        until reached "$phase"; do
            [ -d "/proc/$runner" ] || break
            [ -n "$run_folder" ] || work_folder >/dev/null || true
            sleep 0.01
        done
        [ -d "/proc/$runner" ] && hit=true
        work_folder >/dev/null || true
        case $phase in
            stood | stop | quit) sleep "0.$(printf '%03d' $((RANDOM % 30)))" ;;
            *) sleep "0.$(printf '%03d' $((RANDOM % 150)))" ;;
        esac
        running=$(for pid in $(descendants "$runner"); do cat "/proc/$pid/comm" 2>/dev/null; done | sort -u | tr '\n' ' ')
        orphans=$(for pid in $(descendants "$runner"); do echo "$pid:$(started "$pid")"; done)
        kill -INT -- -"$runner" 2>/dev/null
        wait "$runner" 2>/dev/null
        runs=$((runs + 1))
        left=""
        until_time=$((SECONDS + 120))
        while :; do
            left=$(left_over)
            [ -z "$left" ] || [ "$SECONDS" -ge "$until_time" ] && break
            sleep 0.2
        done
        if [ -n "$left" ]; then
            failures=$((failures + 1))
            echo "FAIL round $round, $phase ($shm /dev/shm; running: $running): left $left"
            cat "$output"
        else
            echo "ok   round $round, $phase ($( $hit && echo reached || echo 'run over first'); running: $running)"
        fi
        rm -f "$output"
    done
done
rm -f "$before_shm" "$before_tmp"
echo "$runs runs, $failures left something"
[ "$failures" -eq 0 ]
