#!/usr/bin/env bash
# Runs a command on a private X server of its own: Xvfb with one 1920x1200x24 screen that does not reset when
# its last client leaves. Usage: run-on-xvfb.sh <command> [arguments...]
#
# The server takes a display from 1000 up. A program started without DISPLAY opens ":0" (JUCE opens ":0.0"), and
# a desktop, a remote session or xvfb-run takes a low number: none of them meets a test's server, which may end
# under it.
#
# Nothing of the server outlives the command, however the two end. It takes no lock file (-displayfd) and
# listens only on an abstract socket, which the kernel removes with it: even a SIGKILL of the whole process
# tree, as CTest sends on a timeout, leaves nothing in /tmp.
# The server and the command end with this script, and this script ends with its parent: a ctest ended by
# SIGTERM or SIGINT leaves its tests running otherwise.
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

# Starts Xvfb on a display and reads the number it writes once it accepts connections; fails when another
# server has the display. Its messages go to a file removed at once and are kept only when it does not start.
start_server()
{
    local messages taken=""
    messages=$(mktemp)
    exec {messages_in}>"$messages" {messages_out}<"$messages"
    rm -f "$messages"
    exec {server}< <(exec setpriv --pdeathsig TERM -- Xvfb ":$1" -displayfd 1 -screen 0 1920x1200x24 -noreset \
        -nolisten tcp -nolisten unix 2>&"$messages_in")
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
    exit 1
fi

status=0
DISPLAY=":$display" setpriv --pdeathsig KILL -- "$@" || status=$?
kill -TERM "$xvfb"
wait "$xvfb" || true
exit "$status"
