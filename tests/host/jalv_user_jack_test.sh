#!/usr/bin/env bash
# A JACK server of the user's own keeps its metadata through a jalv run, for root and for a user who is not: the
# user's server (dummy back end) gives its port system:playback_1 a pretty name, a jalv run of the same user
# (jalv_smoke.sh in master mode, on its launcher, as ctest starts it) plays and ends, and a new client of the
# user's server still reads the name. The same run where no /dev/shm of its own can be had (an unshare that
# fails comes first in its PATH) skips, saying why, and the name stays. All of it runs in a mount namespace of the
# test's own, with a /dev/shm and a /tmp of its own: the user's server is the test's, and nothing of the test
# reaches the machine's /dev/shm or a real user's JACK.
# Usage: jalv_user_jack_test.sh <jalv_smoke.sh> <run-on-xvfb.sh> <LV2 folder> <plugin URI> <clients folder>
# Exits 77 (skipped) where JACK or jalv is missing, or where the test is not root: it runs as another user too.
set -uo pipefail

jalv_smoke=$1
launcher=$2
lv2_folder=$3
plugin_uri=$4
clients=$5
# The other user: the overflow id, Debian's nobody, which no file of the machine's needs to belong to.
unprivileged=65534
pretty_name=http://jackaudio.org/metadata/pretty-name

for tool in jackd jalv jack_property jack_wait setpriv unshare; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
[ -x "$clients/kel2_jack_record" ] && [ -x "$clients/kel2_jack_locate" ] ||
    { echo "SKIP: the tests' JACK clients were not built"; exit 77; }
[ "$(id -u)" -eq 0 ] || { echo "SKIP: runs as another user need root"; exit 77; }

if [ -z "${KEL2_USER_JACK_TEST:-}" ]; then
    unshare -m true 2>/dev/null || { echo "SKIP: no mount namespace (unshare -m) for a /dev/shm of the test's own"; exit 77; }
    KEL2_USER_JACK_TEST=1 exec unshare -m "$BASH" "${BASH_SOURCE[0]}" "$@"
fi
# The user's runs read the scripts, the LV2 and the clients from a copy in the test's own /tmp, as the folders of
# the build may be closed to other users. The copy is made in a tmpfs on /dev/shm, which then moves to /tmp (where
# the build may lie), and /dev/shm gets a fresh one.
stage=/dev/shm
mount -t tmpfs -o mode=1777 tmpfs "$stage" || exit 1
tree=$stage/kel2
mkdir -p "$tree/tests/host" "$tree/tests/support" "$tree/scripts" "$tree/LV2" "$tree/clients" "$tree/no-namespace"
cp "$(dirname "$jalv_smoke")"/*.sh "$tree/tests/host/" &&
    cp "$(dirname "$jalv_smoke")"/../support/*.sh "$tree/tests/support/" &&
    cp "$(dirname "$launcher")"/*.sh "$tree/scripts/" &&
    cp -r "$lv2_folder"/. "$tree/LV2/" &&
    cp "$clients"/kel2_jack_* "$tree/clients/" || exit 1
printf '#!/bin/sh\nexit 1\n' >"$tree/no-namespace/unshare"
chmod -R a+rX "$tree" && chmod a+x "$tree/no-namespace/unshare"
mount --move "$stage" /tmp || exit 1
tree=/tmp/kel2
mount -t tmpfs -o mode=1777 tmpfs /dev/shm || exit 1

# shellcheck source=../../scripts/processes.sh
source "$tree/scripts/processes.sh"

# The user's server stops when asked and is killed when it has not within 10 s.
stop_server()
{
    kill -TERM "$server" 2>/dev/null
    within 100 ended "$server" || kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    server=""
}

server=""
run=""
# The run first, whose launcher ends its clients and its server, then the user's server. What the test started
# still carries the launcher's mark (TMPDIR) for a kill outright; its files go with the namespace.
cleanup()
{
    trap '' TERM INT HUP
    [ -z "$run" ] || { kill -TERM "$run" 2>/dev/null; wait "$run" 2>/dev/null; }
    [ -z "$server" ] || stop_server
}
# shellcheck source=../support/cleanup_on_exit.sh
source "$(dirname "${BASH_SOURCE[0]}")/../support/cleanup_on_exit.sh"

failures=0
fail()
{
    echo "FAIL $1"
    [ -z "${2:-}" ] || sed 's/^/  /' "$2"
    failures=$((failures + 1))
}

# The pretty name a new client of the user's server reads.
read_name()
{
    "${as_user[@]}" jack_property -p -l system:playback_1 "$pretty_name" 2>/dev/null
}

server_runs()
{
    [ "$("${as_user[@]}" jack_wait -c 2>/dev/null)" = running ]
}

# Runs jalv_smoke.sh as the user on its launcher; its status, its output in $log.
jalv_run()
{
    "${as_user[@]}" "$@" TMPDIR="$home" "$BASH" "$tree/scripts/run-on-xvfb.sh" "$BASH" "$tree/tests/host/jalv_smoke.sh" \
        "$tree/LV2" "$plugin_uri" "$tree/clients" master >"$log" 2>&1 &
    run=$!
    wait "$run"
    local status=$?
    run=""
    return "$status"
}

# A case as a user: the user's server starts and takes the pretty name, the run plays beside it, and the name is
# there still.
#   no-namespace  no /dev/shm of the run's own can be had: the run skips (77) and names the user's server
#   own           the run plays (jalv_smoke.sh's master mode) in a /dev/shm of its own
user_case()
{
    local uid=$1 case=$2 name status fault
    home=/tmp/home-$uid-$case
    log=/tmp/run-$uid-$case.log
    mkdir "$home" && chown "$uid:$uid" "$home" && chmod 700 "$home" || exit 1
    as_user=(setpriv --reuid="$uid" --regid="$uid" --clear-groups env HOME="$home" JACK_NO_START_SERVER=1)

    "${as_user[@]}" jackd --no-realtime -d dummy -r 48000 -p 256 >"$home.jackd.log" 2>&1 &
    server=$!
    until server_runs; do
        running "$server" || { fail "as user $uid: the user's JACK server did not start" "$home.jackd.log"; exit 1; }
        sleep 0.1
    done
    "${as_user[@]}" jack_property -p -s system:playback_1 "$pretty_name" Speakers 2>/dev/null
    [ "$(read_name)" = Speakers ] || { fail "as user $uid: the user's server did not take the pretty name"; exit 1; }

    fault=""
    case $case in
        no-namespace)
            name="as user $uid, a run with no /dev/shm of its own beside the user's JACK server skips and says why"
            status=0
            jalv_run PATH="$tree/no-namespace:$PATH" || status=$?
            if [ "$status" -ne 77 ] || ! grep -q "SKIP: no /dev/shm of the run's own can be had here" "$log" ||
                ! grep -qF "$server (jackd)" "$log"; then
                fault="exit status $status"
            fi
            ;;
        own)
            name="as user $uid, the user's JACK server keeps its metadata through a run"
            jalv_run || fault="the run failed"
            ;;
    esac
    # A new client makes a database where there is none: whether the run left it is seen first.
    if [ -n "$fault" ]; then
        fail "$name: $fault" "$log"
    elif [ ! -d "/dev/shm/jack_db-$uid" ]; then
        fail "$name: /dev/shm/jack_db-$uid was removed"
    elif [ "$(read_name)" != Speakers ]; then
        fail "$name: the pretty name is gone"
    else
        echo "ok   $name"
    fi
    stop_server
}

for uid in 0 "$unprivileged"; do
    for case in no-namespace own; do
        user_case "$uid" "$case"
    done
done

[ "$failures" -eq 0 ]
