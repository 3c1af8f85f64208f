#!/usr/bin/env bash
# The private X server of run-on-xvfb.sh, and what its command left running or made in its temporary folder, go
# with the command however that ends: on its own, by a SIGKILL of the launcher, by a CTest timeout, or with ctest
# itself ended by SIGTERM, SIGINT or SIGKILL. Each time no process of the server or of the command, none of the
# server's sockets, no lock file or socket file of its display and no folder of the command stay behind, and
# wherever the command is not killed outright it is asked to end, so that it can clean up after itself. The
# server never takes a display below 1000, where a program without DISPLAY or a desktop would meet it.
# Usage: run_on_xvfb_test.sh <run-on-xvfb.sh> <ctest>
set -uo pipefail

launcher=$1
ctest=$2
# shellcheck source=../../scripts/processes.sh
source "$(dirname "$launcher")/processes.sh"

work=$(mktemp -d "${TMPDIR:-/tmp}/kel2-xvfb.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# Run under the launcher: makes a folder in its temporary folder and starts a process that would outlive it,
# notes its display, itself, the launcher, the X server, that process, that folder and the server's sockets
# once the server is up, says it is up, then waits for a go file (or the end of this test) and exits with 3.
# Asked to end, it notes so and exits.
cat > "$work/command.sh" <<'EOF'
dir=$1
trap 'touch "$dir/asked"; exit 143' TERM
folder=$(mktemp -d)
sleep 600 &
lingering=$!
display=${DISPLAY#:}
server=""
for stat in /proc/[0-9]*/stat; do
    read -r pid name _ parent _ 2>/dev/null < "$stat" || continue
    if [ "$parent" = "$PPID" ] && [ "$name" = "(Xvfb)" ]; then
        server=$pid
    fi
done
sockets=$(awk -v path="@/tmp/.X11-unix/X$display" '$8 == path { printf "%s ", $7 }' /proc/net/unix)
echo "$display $$ $PPID $server $lingering $folder $sockets" > "$dir/marker.tmp"
mv "$dir/marker.tmp" "$dir/marker"
# Its output goes to ctest: a write after ctest has ended would end it by SIGPIPE.
echo "command up"
touch "$dir/said"
until [ -e "$dir/go" ] || [ ! -d "$dir" ]; do
    sleep 0.05
done
exit 3
EOF

# A CTest directory of one test, the command under the launcher, with the properties given.
write_ctest_dir()
{
    mkdir -p "$work/ctest"
    cat > "$work/ctest/CTestTestfile.cmake" <<EOF
add_test(served [==[$BASH]==] [==[$launcher]==] [==[$BASH]==] [==[$work/command.sh]==] [==[$work]==])
set_tests_properties(served PROPERTIES $1)
EOF
}

# Waits for a condition to hold, a minute at the most: more than the launcher gives a command to clean up.
eventually()
{
    within 600 "$@"
}

read_marker()
{
    [ -e "$work/marker" ] && read -r display command served server lingering folder sockets < "$work/marker"
}

# What is left of the case's server, command, launcher and lingering process and of the command's folder;
# nothing when all are gone.
leftovers()
{
    local pid
    for pid in "$server" "$command" "$served" "$lingering"; do
        running "$pid" && echo -n "process $pid ($(tr '\0' ' ' < "/proc/$pid/cmdline")) running; "
    done
    awk -v sockets=" $sockets" 'index(sockets, " " $7 " ") { printf "socket %s open; ", $7 }' /proc/net/unix
    for file in "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display" "$folder"; do
        [ -e "$file" ] && echo -n "$file; "
    done
}

nothing_left()
{
    [ -z "$(leftovers)" ]
}

# Starts a case's runner in the background and waits until the command runs on a server of its own.
start()
{
    rm -f "$work/marker" "$work/said" "$work/go" "$work/asked"
    "$@" > "$work/output" 2>&1 &
    runner=$!
    eventually read_marker && [ -n "$server" ] && [ -n "$sockets" ]
}

# Waits until the command has written all its output, so that ending its launcher or ctest ends nothing else.
said()
{
    eventually [ -e "$work/said" ]
}

# Passes when the server's display was from 1000 up, nothing of the case is left, at once or after a bounded
# wait, and the command was asked to end where it was to be; ends what is left otherwise.
finish()
{
    local name=$1 wait=$2 asked=${3:-} left=""
    if [ "$wait" = "at once" ] || ! eventually nothing_left; then
        left=$(leftovers)
    fi
    if [ -n "$asked" ] && [ ! -e "$work/asked" ]; then
        left+="the command was not asked to end; "
    fi
    if [ "$display" -lt 1000 ]; then
        left+="the server took a display below 1000; "
    fi
    if [ -n "$left" ]; then
        echo "FAIL $name (display :$display): $left"
        cat "$work/output"
        failures=$((failures + 1))
        kill -KILL "$server" "$command" "$served" "$lingering" 2>/dev/null
        rm -rf "$folder"
    else
        echo "ok   $name"
    fi
}

not_started()
{
    echo "FAIL $1: the command did not start on a server of its own:"
    cat "$work/output"
    failures=$((failures + 1))
    kill -KILL "$runner" 2>/dev/null
}

name="a command that ends on its own"
if start "$BASH" "$launcher" "$BASH" "$work/command.sh" "$work"; then
    files=$(ls "/tmp/.X$display-lock" "/tmp/.X11-unix/X$display" 2>/dev/null)
    touch "$work/go"
    wait "$runner"
    rc=$?
    if [ "$rc" -ne 3 ] || [ -n "$files" ]; then
        echo "FAIL $name: exit $rc (wanted the command's 3), files of the display while it ran: ${files:-none}"
        cat "$work/output"
        failures=$((failures + 1))
    else
        # The launcher returns only once its server has gone.
        finish "$name" "at once"
    fi
else
    not_started "$name"
fi

name="the launcher killed by SIGKILL"
if start "$BASH" "$launcher" "$BASH" "$work/command.sh" "$work" && said; then
    kill -KILL "$served"
    wait "$runner" 2>/dev/null
    finish "$name" "bounded" "asked"
else
    not_started "$name"
fi

name="a CTest timeout"
write_ctest_dir 'TIMEOUT 600 TIMEOUT_AFTER_MATCH "0.1;command up"'
if start "$ctest" --test-dir "$work/ctest"; then
    wait "$runner"
    if grep -q "(Timeout)" "$work/output"; then
        finish "$name" "bounded"
    else
        echo "FAIL $name: the test did not time out:"
        cat "$work/output"
        failures=$((failures + 1))
    fi
else
    not_started "$name"
fi

write_ctest_dir 'TIMEOUT 600'
for signal in TERM INT KILL; do
    name="ctest ended by SIG$signal"
    # A script starts a background job with SIGINT ignored; here ctest and its test take the default.
    if start env --default-signal=INT "$ctest" --test-dir "$work/ctest" && said; then
        kill -"$signal" "$runner"
        wait "$runner" 2>/dev/null
        finish "$name" "bounded" "asked"
    else
        not_started "$name"
    fi
done

name="no Xvfb on PATH"
mkdir "$work/empty"
out=$(PATH="$work/empty" "$BASH" "$launcher" "$BASH" -c "touch '$work/ran'" 2>&1)
rc=$?
if [ "$rc" -eq 0 ] || [ -e "$work/ran" ] || [ "$out" != "run-on-xvfb.sh: Xvfb is missing: install Debian's package xvfb" ]; then
    echo "FAIL $name: exit $rc, output: $out"
    failures=$((failures + 1))
else
    echo "ok   $name"
fi

[ "$failures" -eq 0 ]
