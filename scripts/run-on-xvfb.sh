#!/usr/bin/env bash
# Runs a command on a private X server of its own: Xvfb with one 1920x1200x24 screen that does not reset when
# its last client leaves. Usage: run-on-xvfb.sh <command> [arguments...]
#
# The server takes a display from 1000 up. A program started without DISPLAY opens ":0" (JUCE opens ":0.0"), and
# a desktop, a remote session or xvfb-run takes a low number: none of them meets a test's server, which may end
# under it. The server listens only on an abstract socket, which the kernel removes with it, and takes no lock
# file (-displayfd): even a SIGKILL of the whole process tree, as CTest sends on a timeout, leaves nothing of it
# in /tmp.
#
# The command runs with TMPDIR set to a folder of the run's own, so that what it makes there goes with the run,
# and every process it starts carries that folder in its environment wherever it goes in the process tree. This
# script ends with its parent (a ctest ended by SIGTERM, SIGINT or SIGKILL leaves its tests running otherwise)
# and asks the command to end with SIGTERM, so that a script can clean up after itself. Once the command has
# ended, what it left running is ended too, the server goes and the folder is removed (end-test-run.sh); a
# watcher outside the process tree does the same when this script is killed outright.
set -euo pipefail

if ! command -v Xvfb >/dev/null; then
    echo "run-on-xvfb.sh: Xvfb is missing: install Debian's package xvfb" >&2
    exit 1
fi

if [ -z "${KEL2_XVFB_PARENT:-}" ]; then
    KEL2_XVFB_PARENT=$PPID exec setpriv --pdeathsig TERM -- "$BASH" "$0" "$@"
fi
# A parent that ended before the tie was made sends no signal.
[ "$PPID" = "$KEL2_XVFB_PARENT" ] || exit 1
unset KEL2_XVFB_PARENT

scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
end_run="$scripts/end-test-run.sh"
# shellcheck source=processes.sh
source "$scripts/processes.sh"
run=$(mktemp -d "${TMPDIR:-/tmp}/kel2-run-XXXXXX")

# The watcher's input is a pipe that only this script writes to: it ends when this script ends, however that
# happens. The watcher leaves the process tree at once (its starter exits) and the session, so that neither
# CTest's kill of the tree nor a Ctrl-C of ctest reaches it; no child of this script inherits the pipe.
exec {watch}> >(env -u TMPDIR setsid "$BASH" "$end_run" --watch "$run" <&0 >/dev/null 2>&1 &)
export TMPDIR="$run"

# Starts Xvfb on a display and reads the number it writes once it accepts connections; fails when another
# server has the display. Its messages go to a file removed at once and are kept only when it does not start.
# It runs in a session of its own, so that a Ctrl-C to ctest's process group leaves it until the command has
# ended: a client whose display goes exits at once, however it was to clean up after itself.
start_server()
{
    local messages taken=""
    messages=$(mktemp)
    exec {messages_in}>"$messages" {messages_out}<"$messages"
    rm -f "$messages"
    exec {server}< <(exec setsid setpriv --pdeathsig TERM -- Xvfb ":$1" -displayfd 1 -screen 0 1920x1200x24 -noreset \
        -nolisten tcp -nolisten unix 2>&"$messages_in" {watch}>&-)
    xvfb=$!
    read -r taken <&"$server" || true
    exec {server}<&- {messages_in}>&-
    if [ "$taken" != "$1" ]; then
        wait "$xvfb" || true
        server_messages=$(cat <&"$messages_out")
    fi
    exec {messages_out}<&-
    [ "$taken" = "$1" ]
}

display=""
server_messages="every display tried was taken"
for _ in $(seq 8); do
    candidate=$((1000 + RANDOM))
    # A server that listens on a socket file only leaves its lock file and socket in /tmp.
    [ -e "/tmp/.X$candidate-lock" ] || [ -e "/tmp/.X11-unix/X$candidate" ] && continue
    if start_server "$candidate"; then
        display=$candidate
        break
    fi
done
if [ -z "$display" ]; then
    echo "run-on-xvfb.sh: Xvfb did not start:" >&2
    echo "$server_messages" >&2
    env -u TMPDIR "$BASH" "$end_run" "$run" {watch}>&-
    exit 1
fi

# The command's input is this script's (a background command would otherwise read /dev/null), and it takes
# SIGINT and SIGQUIT as a command in the foreground does.
DISPLAY=":$display" env --default-signal=INT,QUIT setpriv --pdeathsig TERM -- "$@" <&0 {watch}>&- &
command=$!
echo "$command" >&"$watch"
trap 'kill -TERM "$command" 2>/dev/null || true' TERM INT HUP

status=0
wait "$command" || status=$?
# A signal cuts the wait short: the command has a while to clean up after itself before it is killed.
if [ -d "/proc/$command" ]; then
    trap '' TERM INT HUP
    within 300 ended "$command" || true
    kill -KILL "$command" 2>/dev/null || true
    status=0
    wait "$command" || status=$?
fi
trap '' TERM INT HUP

# A server that does not go when asked is killed: the test is over.
kill -TERM "$xvfb" 2>/dev/null || true
within 100 ended "$xvfb" || true
kill -KILL "$xvfb" 2>/dev/null || true
wait "$xvfb" || true
env -u TMPDIR "$BASH" "$end_run" "$run" {watch}>&-
exit "$status"
