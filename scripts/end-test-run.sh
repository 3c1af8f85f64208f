#!/usr/bin/env bash
# Ends what is left of a test run of run-on-xvfb.sh: every process started with TMPDIR set to the run's folder,
# which marks it wherever it went in the process tree, and then the folder with everything in it.
# Usage: end-test-run.sh FOLDER          asks what still runs to end (SIGTERM), kills what is left after a while
#        end-test-run.sh --watch FOLDER  first reads the command's process id from its input and waits for the
#                                        input's end, which comes when the launcher has gone however it went, then
#                                        gives the command a while to clean up after itself
set -uo pipefail

watch=false
if [ "$1" = --watch ]; then
    watch=true
    shift
fi
run=$1
# shellcheck source=processes.sh
source "$(dirname "${BASH_SOURCE[0]}")/processes.sh"

# A zombie's environment can no longer be read, so one that is never reaped is not counted.
run_processes()
{
    grep -lzxF "TMPDIR=$run" /proc/[0-9]*/environ 2>/dev/null | cut -d / -f 3
}

# Whether a process of the run is still there; a process id taken again since belongs to another process.
runs()
{
    grep -qzxF "TMPDIR=$run" "/proc/$1/environ" 2>/dev/null
}

none_left()
{
    [ -z "$(run_processes)" ]
}

command_ended()
{
    ! runs "$command"
}

if $watch; then
    command=""
    read -r command || true
    cat >/dev/null
    # The launcher removes the folder itself when it ends on its own or is told to. One that was killed outright
    # took its command down with SIGTERM, and a script cleans up after itself then.
    [ -d "$run" ] || exit 0
    [ -z "$command" ] || within 300 command_ended || true
fi

pids=$(run_processes)
if [ -n "$pids" ]; then
    # shellcheck disable=SC2086
    kill -TERM $pids 2>/dev/null
    if ! within 100 none_left; then
        pids=$(run_processes)
        # shellcheck disable=SC2086
        [ -z "$pids" ] || kill -KILL $pids 2>/dev/null
        within 100 none_left || true
    fi
fi
rm -rf "$run"
