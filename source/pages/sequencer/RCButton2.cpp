/*
 * A randomise/clear pair for a single value row. run repeats the hub's per-block call, with the
 * given row kind and mode, over all eight blocks. buttonRects returns the static layout, which
 * callers can also use without an instance.
 */
#include "pages/sequencer/RCButton2.h"

#include "editor/OrvEditorHub.h"
#include "pages/OrvLayoutMath.h"

namespace
{
// By MsliderParam.
const char* const tooltips[] = {
    "Rnd/Clear Pitch  :  randomize/clear pitch value of all seq blocks",
    "Rnd/Clear Octave  :  randomize/clear octave slider value of all seq blocks",
    "Rnd/Clear Velocity  :  randomize/clear velocity slider value of all seq blocks",
    "Rnd/Clear Gate  :  randomize/clear gate slider value of all seq blocks",
    "Rnd/Clear Probability  :  randomize/clear probability slider value of all seq blocks",
    "Rnd/Clear Shift  :  randomize/clear shift slider value of all seq blocks",
    "Rnd/Clear Step On/Off  :  randomize/clear step on/off value of all seq blocks",
};

constexpr int numBlocks = 8;
}

// The row's enum value indexes the tooltips, clamped to 0..6, so a value out of range shows the
// text of the nearest end.
RCButton2::RCButton2 (MsliderParam rowToEdit)
    : OrvRndClearPair (rowToEdit, 9, tooltips[juce::jlimit (0, 6, (int) rowToEdit)])
{
}

void RCButton2::run (OrvEditorHub& hub, int rowKind, int mode)
{
    for (int block = 0; block < numBlocks; ++block)
        hub.blkParamRndRst (block, rowKind, mode);
}

std::array<juce::Rectangle<int>, 2> RCButton2::layout (int width, int height)
{
    // Example: width 110 gives w = 49, so "R" covers x 0..49 and "C" starts at 61, leaving a
    // 12-pixel gap between them.
    const auto w = OrvLayoutMath::atLeastZero (OrvLayoutMath::portion (width, 0.45f));

    if (w == 0 || height <= 0)
        return {};

    return { juce::Rectangle<int> { 0, 0, w, height }, juce::Rectangle<int> { width - w, 0, w, height } };
}

std::array<juce::Rectangle<int>, 2> RCButton2::buttonRects (int width, int height) const
{
    return layout (width, height);
}
