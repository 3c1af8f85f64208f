#!/usr/bin/env bash
# A test tool run by hand and ended by a hangup, an interrupt or a termination signal leaves no private home behind.
# Each tool runs work without end (the sweep over more seeds than it can play, the tests repeated) with a temporary
# folder of its own; once it has written its settings into its private home there, it is sent the signal; it ends by
# that signal, and nothing of its home is left. The test tools run with the signals' default actions, as in a
# terminal: a background process of a script would ignore the interrupt.
# Usage: private_home_signal_test.sh SONG_SWEEP_RUN TESTS
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../../scripts/processes.sh
source "$here/../../scripts/processes.sh"

sweep=$1
tests=$2
work=$(mktemp -d)
tool=""

cleanup()
{
    trap '' TERM INT HUP
    if [ -n "$tool" ]; then
        kill -KILL "$tool" 2>/dev/null || true
        wait "$tool" 2>/dev/null || true
    fi
    rm -rf "$work"
}
# shellcheck source=cleanup_on_exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/cleanup_on_exit.sh"

fail()
{
    echo "FAIL: $*"
    [ ! -f "$work/tool.log" ] || tail -n 20 "$work/tool.log"
    exit 1
}

# Whether a file lies in a private home in the folder, and at least as many homes as asked; a test's own home may go
# while it is looked through.
wrote_homes()
{
    [ -n "$(find "$1" -path '*/kel2-home-*' -type f -print -quit 2>/dev/null)" ] &&
        [ "$(find "$1" -maxdepth 1 -name 'kel2-home-*' | wc -l)" -ge "$2" ]
}

# Runs a tool in a temporary folder of its own until it has written into its home and holds as many homes as asked,
# ends it by a signal, and checks that the signal ended it and that its homes went with it.
ended_by()
{
    local signal=$1 name=$2 homes=$3 folder status
    shift 3
    folder=$work/$name-$signal
    mkdir "$folder"
    TMPDIR=$folder env --default-signal=HUP,INT,TERM "$@" >"$work/tool.log" 2>&1 &
    tool=$!
    until wrote_homes "$folder" "$homes"; do
        running "$tool" || fail "$name ended before it wrote into its home"
        sleep 0.1
    done

    kill -"$signal" "$tool"
    status=0
    wait "$tool" || status=$?
    tool=""
    [ "$status" -eq $((128 + $(kill -l "$signal"))) ] || fail "$name ended with $status, not by SIG$signal"
    [ -z "$(find "$folder" -name 'kel2-home-*' -print -quit)" ] ||
        fail "$name left its home behind: $(find "$folder" -name 'kel2-home-*' | paste -sd ' ')"
    echo "$name: ended by SIG$signal, its homes gone"
}

for signal in TERM INT HUP; do
    ended_by "$signal" sweep 1 "$sweep" --set ci --family jalv --first 1 --seeds 1000000
    # The run's home holds the settings its first test wrote, and the page's test, the longest of its kind, holds a
    # home of its own beside it.
    ended_by "$signal" tests 2 "$tests" --gtest_repeat=-1 \
        --gtest_filter='StateLoadCount.*:GrxPageTest.ShiftArrowShiftsOnceAClickAndRepeatsWhileHeld'
done
