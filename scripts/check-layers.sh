#!/usr/bin/env bash
# Folders under source/ are layers that only look down: a file may include headers of its own folder and of
# the folders in the layers below it, never above. The engine side (everything below lookandfeel/) includes
# no GUI module. The pages share the editor's layer but stand below its window and main panel, which
# include the pages: a page reaches the editor through its services interface only.
# Usage: check-layers.sh [source folder]; prints every offending line and fails on any.
set -uo pipefail

src=${1:-"$(dirname "${BASH_SOURCE[0]}")/../source"}

# Lowest first. Folders on one line form one layer and may include each other.
layers=(
    "params"
    "orv_dsp"
    "modulation"
    "sequencer"
    "transport"
    "processor"
    "lookandfeel"
    "editor pages"
)
engine_side="params orv_dsp modulation sequencer transport processor"
not_code="resources"
pages_never_include="editor/PluginEditor.h editor/VuvEDO2_MainPanel.h"

if [ ! -d "$src" ]; then
    echo "check-layers: no folder $src" >&2
    exit 2
fi

levels=""
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        levels+="$folder=$i "
    done
done

cd "$src" || exit 2

{
    find . -type f \( -name '*.h' -o -name '*.cpp' \) -printf '%P:0:\n'
    grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include' . | sed 's#^\./##'
} | awk -v levels="$levels" -v engine="$engine_side" -v skip="$not_code" -v order="${layers[*]}" \
    -v abovePages="$pages_never_include" '
    BEGIN {
        n = split(levels, pairs, " ")
        for (i = 1; i <= n; ++i) { split(pairs[i], kv, "="); level[kv[1]] = kv[2] }
        n = split(engine, names, " ")
        for (i = 1; i <= n; ++i) engineSide[names[i]] = 1
        n = split(abovePages, names, " ")
        for (i = 1; i <= n; ++i) windowHeader[names[i]] = 1
        faults = 0
    }
    {
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)

        own = file; sub(/\/.*/, "", own)
        if (own == skip) next
        if (own == file || !(own in level)) {
            if (!(file in unplaced)) { print file ": folder \x27" own "\x27 is in no layer"; ++faults }
            unplaced[file] = 1
            next
        }
        if (line == 0) next

        if (text ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*"/) {
            target = text
            sub(/^[^"]*"/, "", target); sub(/".*/, "", target)
            if (target ~ /\.\./) { print file ":" line ": includes \"" target "\" by a relative path"; ++faults; next }
            if (target !~ /\//) next
            folder = target; sub(/\/.*/, "", folder)
            if ((folder in level) && level[folder] + 0 > level[own] + 0) {
                print file ":" line ": " own "/ includes \"" target "\", a layer above it"; ++faults
            } else if (own == "pages" && (target in windowHeader)) {
                print file ":" line ": pages/ includes \"" target "\", which includes the pages"; ++faults
            }
        } else if ((own in engineSide) && text ~ /^[[:space:]]*#[[:space:]]*include[[:space:]]*<juce_gui_(basics|extra)/) {
            print file ":" line ": the engine side includes a GUI module"; ++faults
        }
    }
    END {
        if (faults > 0) { print "check-layers: " faults " include(s) against the layer order (" order ")"; exit 1 }
        print "check-layers: every include looks down"
    }'
