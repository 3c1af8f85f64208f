#!/usr/bin/env bash
# A jalv run that ends with its ctest takes its JACK server, its clients, their shared memory and its folders
# with it, and the same run passes right after. ctest runs jalv_smoke.sh on the X server launcher, as the build's
# tests do, and is ended by SIGTERM, SIGINT or SIGKILL once jalv has started, or its whole process group by
# SIGINT, as a Ctrl-C in a terminal ends it; nothing of the run may be left then, and at the end the run passes
# once more. Those runs keep JACK's shared memory in a /dev/shm of their own where the machine allows it. The
# cases below run in a private /dev/shm (jalv_shm.sh), never the machine's own, and the runs in them use it as a
# machine's /dev/shm, as where no run may have one of its own (KEL2_RUN_SHM=machine), so that every JACK file left
# there is a run's. ctest's process group ended by SIGINT: the shared memory registry that every JACK server
# keeps for the next one may stay, nothing else. Runs of nine builds, each killed outright as a CTest timeout
# kills a test: the next run passes, and a JACK server of another name starts after it. A JACK client killed
# while it held the lock of JACK's metadata database, as one killed with its run may be: the next run passes.
# The runs are of jalv_smoke.sh's locate mode, which starts every kind of client the jalv tests start.
# Usage: jalv_interrupted_test.sh <ctest> <run-on-xvfb.sh> <jalv_smoke.sh> <LV2 folder> <plugin URI> <clients folder>
# Exits 77 (skipped) where JACK or jalv is missing, or where the runs would share the machine's /dev/shm with JACK
# of the user.
set -uo pipefail

for tool in jackd jalv; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

ctest=$1
launcher=$2
jalv_smoke=$3
lv2_folder=$(cd "$4" && pwd)
plugin_uri=$5
clients=$6
# The name jalv_smoke.sh gives the tests' JACK server. The runs here hold the lock on it for as long as this
# test runs, so that no other build's run comes between them.
server=kel2-jalv
if [ -z "${KEL2_JACK_LOCKED:-}" ]; then
    exec {jack_lock}</dev/shm
    flock "$jack_lock"
    export KEL2_JACK_LOCKED=1
fi

# shellcheck source=../../scripts/processes.sh
source "$(dirname "$launcher")/processes.sh"
# shellcheck source=jalv_shm.sh
source "$(dirname "${BASH_SOURCE[0]}")/jalv_shm.sh"
private_shm=$(private_shm_options) ||
    skip_beside_user_jack "no /dev/shm of the runs' own can be had here (unshare -m and unshare -rm fail)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir "$work/ctest"
cat >"$work/ctest/CTestTestfile.cmake" <<EOF
add_test(jalv [==[$BASH]==] [==[$launcher]==] [==[$BASH]==] [==[$jalv_smoke]==] [==[$lv2_folder]==] [==[$plugin_uri]==]
         [==[$clients]==] locate)
set_tests_properties(jalv PROPERTIES TIMEOUT 600)
EOF

# The processes of a run: the launcher gives each run a folder of its own inside this test's.
run_processes()
{
    grep -lzF "TMPDIR=$TMPDIR/kel2-run-" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3
}

# The run's jalv, once it has started: its server runs by then. Looked for by its name first: a run is over
# in seconds, and reading every process's environment takes a while on a busy machine.
jalv_started()
{
    local pid
    for pid in $(pgrep -x jalv); do
        grep -qzF "TMPDIR=$TMPDIR/kel2-run-" "/proc/$pid/environ" 2>/dev/null && return 0
    done
    return 1
}

# The folder the run's processes take for their temporary files, if they were given one.
run_folder()
{
    local pid
    for pid in $(run_processes); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | sed -n 's/^TMPDIR=//p' | grep . && return 0
    done
    return 1
}

# The JACK files of the build's server in shared memory: a server that was killed leaves some, which the next
# server of the name frees only in part. In a private /dev/shm, every file but JACK's registry.
shared_memory()
{
    if [ -n "${KEL2_PRIVATE_SHM:-}" ]; then
        ls /dev/shm | grep -vxF jack-shm-registry
    else
        ls /dev/shm | grep -F -- "_${server}_"
    fi
}

# What is left of the run; nothing when all is gone.
leftovers()
{
    local pid
    for pid in $(run_processes); do
        echo -n "process $pid ($({ tr '\0' ' ' <"/proc/$pid/cmdline"; } 2>/dev/null)) running; "
    done
    [ -z "$folder" ] || [ ! -e "$folder" ] || echo -n "$folder; "
    shared_memory | grep -vxF -f "$work/shared-before" | sed 's|^|/dev/shm/|; s|$|; |' | tr -d '\n'
}

nothing_left()
{
    [ -z "$(leftovers)" ]
}

# Waits until the run's jalv has started; fails when ctest ends first.
started()
{
    until jalv_started; do
        running "$runner" || return 1
        sleep 0.1
    done
}

# The folders of jalvs in /tmp that came since the list in $work/jalv-folders was made.
new_jalv_folders()
{
    comm -13 "$work/jalv-folders" <(ls -d /tmp/jalv-* 2>/dev/null | sort)
}

jalv_folder_came()
{
    [ -n "$(new_jalv_folders)" ]
}

nothing_runs()
{
    [ -z "$(run_processes)" ]
}

# A client that finds no server fails instead of starting one.
server_runs()
{
    [ "$(JACK_DEFAULT_SERVER=$1 JACK_NO_START_SERVER=1 jack_wait -c 2>/dev/null)" = running ]
}

# Runs the test in ctest and ends ctest by a signal once jalv has started, or its process group by SIGINT (group);
# nothing of the run may be left then.
interrupt()
{
    local signal=$1 name="ctest ended by SIG$1"
    [ "$signal" != group ] || name="ctest's process group ended by SIGINT"
    shared_memory >"$work/shared-before"
    # A script starts a background job with SIGINT ignored; here ctest and its test take the default. ctest
    # leads a process group of its own, as in a terminal.
    setsid env --default-signal=INT "$ctest" --test-dir "$work/ctest" >"$work/output" 2>&1 &
    runner=$!
    if ! started; then
        echo "FAIL $name: the run did not start jalv:"
        cat "$work/output"
        failures=$((failures + 1))
        kill -KILL "$runner" 2>/dev/null
        wait "$runner" 2>/dev/null
        return
    fi
    folder=$(run_folder)
    if [ "$signal" = group ]; then
        kill -INT -- -"$runner"
    else
        kill -"$signal" "$runner"
    fi
    wait "$runner" 2>/dev/null
    # Two minutes at the most: more than the launcher gives a run to clean up.
    if within 1200 nothing_left; then
        echo "ok   $name"
    else
        echo "FAIL $name: left behind: $(leftovers)"
        cat "$work/output"
        failures=$((failures + 1))
    fi
}

# The run that the cases below end with must pass.
run_passes()
{
    timeout -k 60 300 "$BASH" "$launcher" "$BASH" "$jalv_smoke" "$lv2_folder" "$plugin_uri" "$clients" locate \
        >"$work/output" 2>&1 ||
        { echo "the next run failed:"; cat "$work/output"; return 1; }
}

# In a private /dev/shm: ctest's process group is ended by SIGINT (group); each build's run is killed outright,
# every process of it at once, once jalv plays, and then the next run must pass and a server of another name
# start (builds); a client dies while it holds the metadata database's lock, and the next run must pass
# (metadata).
if [ -n "${KEL2_PRIVATE_SHM:-}" ]; then
    mount -t tmpfs -o mode=1777 tmpfs /dev/shm || exit 1
    export KEL2_RUN_SHM=machine
    if [ "$KEL2_PRIVATE_SHM" = group ]; then
        interrupt group
        exit "$failures"
    fi
    if [ "$KEL2_PRIVATE_SHM" = metadata ]; then
        # The client is stopped where the database has just given it the lock on opening, and killed there.
        held=$(JACK_NO_START_SERVER=1 gdb -batch -nx -iex 'set auto-load off' -ex 'set breakpoint pending on' \
            -ex 'break __lock_get' -ex run -ex finish -ex kill --args jack_wait -c 2>&1)
        if ! grep -q 'in __fop_file_setup' <<<"$held" || ! grep -q 'killed\]' <<<"$held"; then
            echo "the client was not killed while it held the lock:"
            echo "$held"
            exit 1
        fi
        run_passes
        exit
    fi
    for build in $(seq 9); do
        ls -d /tmp/jalv-* 2>/dev/null | sort >"$work/jalv-folders"
        mkdir "$work/build-$build"
        cp -r "$lv2_folder" "$work/build-$build/LV2"
        setsid "$BASH" "$launcher" "$BASH" "$jalv_smoke" "$work/build-$build/LV2" "$plugin_uri" "$clients" locate \
            >"$work/output" 2>&1 &
        runner=$!
        started || { echo "the run of build $build did not start jalv:"; cat "$work/output"; exit 1; }
        # jalv makes a folder in /tmp as it starts, whatever TMPDIR says, and a jalv killed outright leaves it
        # there: where one folder alone came since the run started, it is this run's jalv's.
        within 1200 jalv_folder_came || true
        ours=$(new_jalv_folders)
        # shellcheck disable=SC2046
        kill -KILL "$runner" $(run_processes) 2>/dev/null
        wait "$runner" 2>/dev/null
        within 1200 nothing_runs || { echo "the run of build $build was still running"; exit 1; }
        [ "$(wc -l <<<"$ours")" -ne 1 ] || [ -z "$ours" ] || rmdir -- "$ours" 2>/dev/null
    done
    run_passes || exit 1
    timeout -k 5 60 jackd --no-realtime -n kel2-jalv-other -d dummy -r 48000 -p 256 >"$work/jackd.log" 2>&1 &
    other=$!
    until server_runs kel2-jalv-other; do
        running "$other" || { echo "a JACK server of another name did not start:"; cat "$work/jackd.log"; exit 1; }
        sleep 0.1
    done
    kill -INT "$other"
    wait "$other"
    exit 0
fi

for signal in TERM INT KILL; do
    interrupt "$signal"
done

# Runs this script in a private /dev/shm for a case.
in_private_shm()
{
    local name=$1 case=$2
    shift 2
    if [ -z "$private_shm" ]; then
        echo "skip $name: no private /dev/shm (unshare -m or -rm) here"
    elif KEL2_PRIVATE_SHM=$case unshare "$private_shm" "$BASH" "${BASH_SOURCE[0]}" "$@" >"$work/output" 2>&1; then
        echo "ok   $name"
    else
        echo "FAIL $name:"
        cat "$work/output"
        failures=$((failures + 1))
    fi
}
in_private_shm "ctest's process group ended by SIGINT, in a private /dev/shm" group "$@"

name="the same run right after"
if "$ctest" --test-dir "$work/ctest" --output-on-failure >"$work/output" 2>&1; then
    echo "ok   $name"
else
    echo "FAIL $name:"
    cat "$work/output"
    failures=$((failures + 1))
fi

in_private_shm "a run passes and a JACK server starts after runs of nine builds were killed outright" builds "$@"

if ! command -v gdb >/dev/null; then
    echo "skip a run after a client died holding the lock of JACK's metadata database: gdb is not installed"
else
    in_private_shm "a run passes after a client died holding the lock of JACK's metadata database" metadata "$@"
fi

[ "$failures" -eq 0 ]
