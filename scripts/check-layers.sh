#!/usr/bin/env bash
# Folders under source/ are layers that only look down: a file may include headers of its own folder and of
# the folders in the layers below it, never above. The engine side (everything below lookandfeel/) includes
# no GUI module. Usage: check-layers.sh [source folder]; prints every offending line and fails on any.
set -uo pipefail

src=${1:-"$(dirname "${BASH_SOURCE[0]}")/../source"}

# Lowest first. Folders on one line form one layer and may include each other.
layers=(
    "params"
    "orv_dsp"
    "modulation"
    "sequencer"
    "processor"
    "lookandfeel"
    "editor pages"
)
engine_side="params orv_dsp modulation sequencer processor"

declare -A level
for i in "${!layers[@]}"; do
    for folder in ${layers[$i]}; do
        level[$folder]=$i
    done
done

if [ ! -d "$src" ]; then
    echo "check-layers: no folder $src" >&2
    exit 2
fi

faults=0

while IFS= read -r -d '' file; do
    rel=${file#"$src"/}
    own=${rel%%/*}

    if [ "$own" = "$rel" ] || [ -z "${level[$own]+set}" ]; then
        [ "$own" = "resources" ] && continue
        echo "$rel: folder '$own' is in no layer"
        faults=$((faults + 1))
        continue
    fi

    while IFS= read -r hit; do
        line=${hit%%:*}
        target=$(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"([^"]*)".*/\1/p' <<< "${hit#*:}")

        if [[ "$target" == *..* ]]; then
            echo "$rel:$line: includes \"$target\" by a relative path"
            faults=$((faults + 1))
            continue
        fi

        [[ "$target" == */* ]] || continue
        folder=${target%%/*}

        if [ -z "${level[$folder]+set}" ]; then
            continue
        fi

        if [ "${level[$folder]}" -gt "${level[$own]}" ]; then
            echo "$rel:$line: $own/ includes \"$target\", a layer above it"
            faults=$((faults + 1))
        fi
    done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$file")

    if [[ " $engine_side " == *" $own "* ]]; then
        while IFS= read -r hit; do
            echo "$rel:${hit%%:*}: the engine side includes a GUI module"
            faults=$((faults + 1))
        done < <(grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<juce_gui_(basics|extra)' "$file")
    fi
done < <(find "$src" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 | sort -z)

if [ "$faults" -gt 0 ]; then
    echo "check-layers: $faults include(s) against the layer order (${layers[*]})"
    exit 1
fi

echo "check-layers: every include looks down"
