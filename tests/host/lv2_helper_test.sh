#!/usr/bin/env bash
# The build's LV2 helper writes the bundle's .ttl files without opening a display, even where DISPLAY names one:
# a display it opened could be another program's X server, which may end while the helper holds it. The helper
# runs on a copy of the built plug-in with DISPLAY naming a socket that notes every connection, and must write
# the bundle's files without one.
# Usage: lv2_helper_test.sh <juce_lv2_helper> <LV2 bundle folder>
set -euo pipefail

helper=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
bundle=$2
work=$(mktemp -d)
listener=""
cleanup()
{
    [ -z "$listener" ] || kill "$listener" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# Listens where Xlib looks for a display, on an abstract socket of a free display number from 1000 up, writes
# that number once it listens and a line for each connection, which it closes at once.
python3 - "$work" <<'EOF' &
import os, random, socket, sys

work = sys.argv[1]
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
while True:
    display = random.randrange(1000, 30000)
    try:
        server.bind(f"\0/tmp/.X11-unix/X{display}")
        break
    except OSError:
        continue
server.listen()
with open(os.path.join(work, "display.tmp"), "w") as f:
    f.write(f"{display}\n")
os.rename(os.path.join(work, "display.tmp"), os.path.join(work, "display"))
while True:
    connection, _ = server.accept()
    connection.close()
    with open(os.path.join(work, "connections"), "a") as f:
        f.write("connected\n")
EOF
listener=$!

until [ -e "$work/display" ]; do
    kill -0 "$listener" 2>/dev/null || { echo "FAIL: the listener did not start"; exit 1; }
    sleep 0.05
done
read -r display <"$work/display"

mkdir "$work/bundle"
cp "$bundle/libORV-KEL2.so" "$work/bundle/"
status=0
(cd "$work/bundle" && DISPLAY=":$display" "$helper" "$work/bundle/libORV-KEL2.so") || status=$?

failures=0
if [ "$status" -ne 0 ]; then
    echo "FAIL: the helper exited with $status"
    failures=$((failures + 1))
fi
if [ -e "$work/connections" ]; then
    echo "FAIL: the helper connected to the display DISPLAY named (:$display) $(wc -l <"$work/connections") times"
    failures=$((failures + 1))
fi
for ttl in manifest.ttl dsp.ttl ui.ttl; do
    if ! cmp -s "$work/bundle/$ttl" "$bundle/$ttl"; then
        echo "FAIL: the helper's $ttl differs from the bundle's"
        failures=$((failures + 1))
    fi
done
[ "$failures" -eq 0 ] && echo "ok   the helper wrote the bundle's files without a display"
[ "$failures" -eq 0 ]
