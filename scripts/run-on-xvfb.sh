#!/usr/bin/env bash
# Runs a command on a private X server of its own: Xvfb with one 1920x1200x24 screen that does not reset when
# its last client leaves. Usage: run-on-xvfb.sh <command> [arguments...]
#
# Nothing of the server outlives the command, however the two end. The server picks a free display itself
# (-displayfd), which takes no lock file, and listens only on an abstract socket, which the kernel removes
# with it: even a SIGKILL of the whole process tree, as CTest sends on a timeout, leaves nothing in /tmp.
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

# Xvfb reports each taken display it passes over; its messages are shown only when it does not start. They go
# to a file removed at once, so that nothing is left of them either.
messages=$(mktemp)
exec {messages_in}>"$messages" {messages_out}<"$messages"
rm -f "$messages"

# Xvfb writes its display's number once it accepts connections.
exec {server}< <(exec setpriv --pdeathsig TERM -- \
    Xvfb -displayfd 1 -screen 0 1920x1200x24 -noreset -nolisten tcp -nolisten unix 2>&"$messages_in")
xvfb=$!
if ! read -r display <&"$server"; then
    echo "run-on-xvfb.sh: Xvfb did not start:" >&2
    cat <&"$messages_out" >&2
    exit 1
fi
exec {server}<&- {messages_in}>&- {messages_out}<&-

status=0
DISPLAY=":$display" setpriv --pdeathsig KILL -- "$@" || status=$?
kill -TERM "$xvfb"
wait "$xvfb" || true
exit "$status"
