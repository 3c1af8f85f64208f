#!/usr/bin/env bash
# The LV2 wrapper's patch applies to the installed wrapper and to nothing whose lines around it changed: each hunk's
# first and last line of context altered in turn, the patch step stops with a message naming the patch.
# Usage: lv2_patch_test.sh <cmake> <apply-lv2-patch.cmake> <the patch> <the installed juce_LV2_Client.cpp>
set -uo pipefail

cmake=$1 apply=$2 patch=$3 client=$4
work=$(mktemp -d "${TMPDIR:-/tmp}/kel2-lv2-patch.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

run_patch()
{
    "$cmake" -DKEL2_LV2_CLIENT="$work/client.cpp" -DKEL2_LV2_PATCH="$patch" -DKEL2_LV2_PATCHED="$work/patched.cpp" \
        -P "$apply" 2>&1
}

# The installed wrapper: patched, and given back by the patch taken out again.
cp "$client" "$work/client.cpp"
if out=$(run_patch) && patch --silent -R --fuzz=0 -o "$work/back.cpp" "$work/patched.cpp" "$patch" \
    && cmp -s "$work/back.cpp" "$client"; then
    echo "ok   the installed wrapper"
else
    echo "FAIL the installed wrapper is not patched as the patch says:"
    echo "$out"
    failures=$((failures + 1))
fi

# Each hunk's context as the installed file numbers it: "@@ -first,count".
hunk=0
while read -r first count; do
    hunk=$((hunk + 1))
    for line in "$first" $((first + count - 1)); do
        cp "$client" "$work/client.cpp"
        sed -i "${line}s|^|// |" "$work/client.cpp"
        rm -f "$work/patched.cpp"

        # CMake wraps its message at spaces, where a longer path moves the breaks: read it as one line.
        if out=$(run_patch) || ! flat=$(tr -s '[:space:]' ' ' <<< "$out") \
            || ! grep -qF -- "$patch does not apply" <<< "$flat" || ! grep -qF -- "Hunk #$hunk FAILED" <<< "$flat"; then
            echo "FAIL line $line (hunk $hunk) altered: the patch step did not stop naming the patch and the hunk:"
            echo "$out"
            failures=$((failures + 1))
        else
            echo "ok   line $line (hunk $hunk) altered"
        fi
    done
done < <(sed -n 's/^@@ -\([0-9]*\),\([0-9]*\) .*/\1 \2/p' "$patch")

[ "$hunk" -gt 0 ] || { echo "FAIL no hunk read from $patch"; failures=$((failures + 1)); }
[ "$failures" -eq 0 ]
