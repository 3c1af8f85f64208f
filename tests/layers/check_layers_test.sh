#!/usr/bin/env bash
# The layer check itself: quiet on a tree whose includes look down, failing with the offending line on each
# kind of upward include. Usage: check_layers_test.sh <check-layers.sh>
set -uo pipefail

check=$1
work=$(mktemp -d "${TMPDIR:-/tmp}/kel2-layers.XXXXXX")
trap 'rm -rf "$work"' EXIT
failures=0

# A small tree with one file per folder, each including the folder below it.
make_tree()
{
    rm -rf "$work/source"
    mkdir -p "$work/source"/{params,orv_dsp,modulation,sequencer,transport,processor,lookandfeel,editor,pages,resources}
    printf '#pragma once\n#include <juce_core/juce_core.h>\n' > "$work/source/params/Layout.h"
    printf '#pragma once\n#include "params/Layout.h"\n' > "$work/source/orv_dsp/Base.h"
    printf '#pragma once\n#include "orv_dsp/Base.h"\n#include "Local.h"\n' > "$work/source/modulation/Engine.h"
    printf '#pragma once\n#include "modulation/Engine.h"\n' > "$work/source/sequencer/Block.h"
    printf '#pragma once\n#include <juce_core/juce_core.h>\n' > "$work/source/transport/Tracker.h"
    printf '#include "sequencer/Block.h"\n#include "transport/Tracker.h"\n#include "params/Layout.h"\n' \
        > "$work/source/processor/Processor.cpp"
    printf '#include <juce_gui_basics/juce_gui_basics.h>\n' > "$work/source/lookandfeel/Look.cpp"
    printf '#include "processor/Processor.h"\n#include "pages/Page.h"\n#include "lookandfeel/Look.h"\n' \
        > "$work/source/editor/Editor.cpp"
    printf '#include "editor/Editor.h"\n' > "$work/source/pages/Page.cpp"
}

expect()
{
    local name=$1 wantRc=$2 wantText=$3
    local out rc
    out=$(bash "$check" "$work/source" 2>&1)
    rc=$?

    if [ "$rc" -ne "$wantRc" ] || ! grep -qF -- "$wantText" <<< "$out"; then
        echo "FAIL $name: exit $rc (wanted $wantRc), output:"
        echo "$out"
        failures=$((failures + 1))
    else
        echo "ok   $name"
    fi
}

make_tree
expect "a tree that looks down passes" 0 "every include looks down"

make_tree
printf '#include "processor/Processor.h"\n' >> "$work/source/sequencer/Block.h"
expect "an engine including the processor fails" 1 "sequencer/Block.h:3: sequencer/ includes \"processor/Processor.h\""

make_tree
printf '#include "processor/Processor.h"\n' >> "$work/source/transport/Tracker.h"
expect "the transport including the processor fails" 1 "transport/Tracker.h:3: transport/ includes \"processor/Processor.h\""

make_tree
printf '#include "sequencer/Block.h"\n' >> "$work/source/params/Layout.h"
expect "the parameters including the sequencer fail" 1 "params/Layout.h:3: params/ includes \"sequencer/Block.h\""

make_tree
printf '#include "modulation/Engine.h"\n' >> "$work/source/orv_dsp/Base.h"
expect "the shared base including modulation fails" 1 "orv_dsp/ includes \"modulation/Engine.h\""

make_tree
printf '#include "editor/Editor.h"\n' > "$work/source/processor/Hook.cpp"
expect "the processor including the editor fails" 1 "processor/Hook.cpp:1: processor/ includes \"editor/Editor.h\""

make_tree
printf '#include <juce_gui_extra/juce_gui_extra.h>\n' > "$work/source/params/Chooser.cpp"
expect "a GUI module on the engine side fails" 1 "params/Chooser.cpp:1: the engine side includes a GUI module"

make_tree
printf '#include "../editor/Editor.h"\n' > "$work/source/modulation/Sneak.cpp"
expect "a relative path fails" 1 "modulation/Sneak.cpp:1: includes \"../editor/Editor.h\" by a relative path"

make_tree
mkdir -p "$work/source/extras"
printf '#pragma once\n' > "$work/source/extras/New.h"
expect "a folder in no layer fails" 1 "extras/New.h: folder 'extras' is in no layer"

make_tree
printf '#include "editor/OrvEditorHub.h"\n#include "editor/VuvEDO2_GuiBase.h"\n' >> "$work/source/pages/Page.cpp"
expect "a page including the editor's building blocks passes" 0 "every include looks down"

for header in PluginEditor.h VuvEDO2_MainPanel.h; do
    make_tree
    printf '#include "editor/%s"\n' "$header" >> "$work/source/pages/Page.cpp"
    expect "a page including editor/$header fails" 1 \
        "pages/Page.cpp:2: pages/ includes \"editor/$header\", which includes the pages"
done

make_tree
printf '#include "processor/A.h"\n#include "editor/B.h"\n' > "$work/source/sequencer/Two.cpp"
expect "every offending line is counted" 1 "check-layers: 2 include(s)"

[ "$failures" -eq 0 ]
