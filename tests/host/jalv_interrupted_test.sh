#!/usr/bin/env bash
# A jalv run that ends with its ctest takes its JACK server, its clients, their shared memory and its folders
# with it, and the same run passes right after. ctest runs jalv_smoke.sh on the X server launcher, as the build's
# tests do, and is ended by SIGTERM, SIGINT or SIGKILL once jalv has started; nothing of the run may be left
# then, and at the end the run passes once more.
# Usage: jalv_interrupted_test.sh <ctest> <run-on-xvfb.sh> <jalv_smoke.sh> <LV2 folder> <plugin URI>
# Exits 77 (skipped) where JACK or jalv is missing.
set -uo pipefail

for tool in jackd jalv; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

ctest=$1
launcher=$2
jalv_smoke=$3
lv2_folder=$(cd "$4" && pwd)
plugin_uri=$5
# The name jalv_smoke.sh gives the build's JACK server; every process of a run carries it in its environment.
server="kel2-jalv-$(printf '%s' "$lv2_folder" | cksum | cut -d ' ' -f 1)"

# shellcheck source=../../scripts/processes.sh
source "$(dirname "$launcher")/processes.sh"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

mkdir "$work/ctest"
cat >"$work/ctest/CTestTestfile.cmake" <<EOF
add_test(jalv [==[$BASH]==] [==[$launcher]==] [==[$BASH]==] [==[$jalv_smoke]==] [==[$lv2_folder]==] [==[$plugin_uri]==])
set_tests_properties(jalv PROPERTIES TIMEOUT 600)
EOF

run_processes()
{
    grep -lzxF "JACK_DEFAULT_SERVER=$server" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3
}

# The run's jalv, once it has started: its server runs by then.
jalv_started()
{
    local pid
    for pid in $(run_processes); do
        [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = jalv ] && return 0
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
# server of the name frees only in part.
shared_memory()
{
    ls /dev/shm | grep -F -- "$server"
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

for signal in TERM INT KILL; do
    name="ctest ended by SIG$signal"
    shared_memory >"$work/shared-before"
    # A script starts a background job with SIGINT ignored; here ctest and its test take the default.
    env --default-signal=INT "$ctest" --test-dir "$work/ctest" >"$work/output" 2>&1 &
    runner=$!
    if ! started; then
        echo "FAIL $name: the run did not start jalv:"
        cat "$work/output"
        failures=$((failures + 1))
        kill -KILL "$runner" 2>/dev/null
        wait "$runner" 2>/dev/null
        continue
    fi
    folder=$(run_folder)
    kill -"$signal" "$runner"
    wait "$runner" 2>/dev/null
    # Two minutes at the most: more than the launcher gives a run to clean up.
    if within 1200 nothing_left; then
        echo "ok   $name"
    else
        echo "FAIL $name: left behind: $(leftovers)"
        cat "$work/output"
        failures=$((failures + 1))
    fi
done

name="the same run right after"
if "$ctest" --test-dir "$work/ctest" --output-on-failure >"$work/output" 2>&1; then
    echo "ok   $name"
else
    echo "FAIL $name:"
    cat "$work/output"
    failures=$((failures + 1))
fi

[ "$failures" -eq 0 ]
