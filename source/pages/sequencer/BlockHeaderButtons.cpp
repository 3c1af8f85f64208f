/*
 * Builds a block header's button groups: the direction row, the snapshot row, the rotate arrows
 * and seven randomise/clear pairs. Each group finds its block by walking up to the enclosing
 * VuvEDO2_BlockControlPanel and sends block actions to the editor hub. A shift-click on the
 * snapshot row writes the choice to all eight blocks' snapshot parameters inside one undo step.
 * Layouts are pure functions of width and height, and RCPanel caches them against its bounds.
 */
#include "pages/sequencer/BlockHeaderButtons.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/OrvChoiceRowLayout.h"
#include "pages/OrvLayoutMath.h"
#include "pages/sequencer/OrvMenuClick.h"
#include "pages/OrvUndoStep.h"
#include "pages/sequencer/VuvEDO2_BlockControlPanel.h"

namespace
{
constexpr int numBlocks = 8;

// Gives -1 outside a block header, so callers check or clamp it.
int blockOf (const juce::Component& c)
{
    auto* header = c.findParentComponentOfClass<VuvEDO2_BlockControlPanel>();
    return header != nullptr ? header->getBlockIndex() : -1;
}
}

SeqDirButton::SeqDirButton()
    : OrvChoiceButtonRow ({ ">", "<", "R1", "R2" },
                          "Running Direction  :  sets the running direction of this sequencer block", "Seq Dir",
                          Edges::sideBySide)
{
    baseColour = theme->colour (0);
    setColours (theme->colour (0), juce::Colour (0xffdddddd), juce::Colour (0xff909090), juce::Colour (0xff121212));
}

std::vector<juce::Rectangle<int>> SeqDirButton::buttonRects (int width, int height) const
{
    // Each of the four cells is ⌊0.25·W⌋ wide and never negative; for example, width 80 gives
    // 20-pixel cells.
    return OrvChoiceRowLayout::centredCells (width, height, 4,
                                             OrvLayoutMath::atLeastZero (OrvLayoutMath::portion (width, 0.25f)), 0);
}

BlkSnapButton::BlkSnapButton (int blockIndex, int snapshotIndex)
    : block (blockIndex)
    , snapshot (snapshotIndex)
{
}

void BlkSnapButton::mouseDown (const juce::MouseEvent& e)
{
    // A menu click never reaches TextButton, so it neither presses nor selects the snapshot.
    if (! isMenuClick (e.mods))
    {
        juce::TextButton::mouseDown (e);
        return;
    }

    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->showBlkSnapCopyPastePopMenu (block, snapshot, *this);
}

SnapButton::SnapButton (int blockIndex)
    : OrvChoiceButtonRow ({ "1", "2", "3", "4", "5", "6", "7", "8" },
                          "Snapshot  :  selects the snapshot of this sequencer block,  shift-click = all blocks,  "
                          "right-click = copy/paste",
                          "Snap Index", Edges::allJoined,
                          [blockIndex] (int k) { return std::make_unique<BlkSnapButton> (blockIndex, k); })
    , block (blockIndex)
{
    baseColour = theme->colour (0);
    setColours (theme->colour (0), juce::Colour (0xffdddddd), juce::Colour (0xff909090), juce::Colour (0xff121212));
}

std::vector<juce::Rectangle<int>> SnapButton::buttonRects (int width, int height) const
{
    return OrvChoiceRowLayout::chainerSnapshots (width, height);
}

void SnapButton::choose (int index)
{
    auto* state = getBoundState();

    // A plain click, or a row not yet bound to a state, falls back to the ordinary single-block
    // choice.
    if (! juce::ModifierKeys::currentModifiers.isShiftDown() || state == nullptr)
    {
        OrvChoiceButtonRow::choose (index);
        return;
    }

    // Every write up to flush belongs to one undo step.
    OrvUndoStep::begin (*state);

    // The own block is written only on a real change, but the loop below still runs, so a
    // shift-click on the lit button still spreads the snapshot to the others.
    if (index != getCurrentIndex())
        writeChoice (index);

    for (int b = 0; b < numBlocks; ++b)
    {
        if (b == block)
            continue;

        // The ids run "blk1_snap" to "blk8_snap"; a missing parameter is skipped.
        if (auto* other = state->getParameter ("blk" + juce::String (b + 1) + "_snap"))
        {
            other->beginChangeGesture();
            // The snapshot index is converted to the parameter's normalised value, with a change
            // gesture around it for the host.
            other->setValueNotifyingHost (other->convertTo0to1 ((float) index));
            other->endChangeGesture();
        }
    }

    OrvUndoStep::flush (*state);
}

BlkArrowButton::BlkArrowButton()
    : BcButtonPair ("<", ">", "Step Rotate :  '<' = rotates step value left, '>' = rotates step values right ", 0)
{
}

void BlkArrowButton::run (OrvEditorHub& hub, int index)
{
    // Outside a block header nothing is rotated; index 0 is "<" and 1 is ">".
    if (const auto block = blockOf (*this); block >= 0)
        hub.blkRotate (block, index);
}

namespace
{
// By MsliderParam.
const char* const pairTooltips[] = {
    "Rnd/Clear Pitch  :  randomize/clear pitch slider values",
    "Rnd/Clear Octave  :  randomize/clear octave slider values",
    "Rnd/Clear Velocity  :  randomize/clear velocity slider values",
    "Rnd/Clear Gate  :  randomize/clear gate slider values",
    "Rnd/Clear Probability  :  randomize/clear probability slider values",
    "Rnd/Clear Shift  :  randomize/clear shift slider values",
    "Rnd/Clear Step On/Off  :  randomize/clear step on/off values",
};
}

RCButton::RCButton (MsliderParam rowToEdit)
    : OrvRndClearPair (rowToEdit, 0, pairTooltips[juce::jlimit (0, 6, (int) rowToEdit)])
{
}

// Outside a block header the pair acts on the first block.
void RCButton::run (OrvEditorHub& hub, int rowKind, int mode)
{
    // jmax turns the -1 of "no header" into block 0.
    hub.blkParamRndRst (juce::jmax (0, blockOf (*this)), rowKind, mode);
}

std::array<juce::Rectangle<int>, 2> RCButton::layout (int width, int height)
{
    // For example, height 40 gives h = 18: "R" covers y 0..18 and "C" covers y 22..40, leaving a
    // 4-pixel gap.
    const auto h = OrvLayoutMath::atLeastZero (OrvLayoutMath::portion (height, 0.45f));
    const auto w = OrvLayoutMath::atLeastZero (width);
    return { juce::Rectangle<int> { 0, 0, w, h }, juce::Rectangle<int> { 0, height - h, w, h } };
}

std::array<juce::Rectangle<int>, 2> RCButton::buttonRects (int width, int height) const
{
    return layout (width, height);
}

RCPanel::RCPanel()
{
    baseColour = theme->colour (0);

    // The creation order is the left-to-right order, and it differs from the tooltip table's
    // order; pairs[i] takes rects[i].
    for (const auto row : { MsliderParam::pitch, MsliderParam::stepOnOff, MsliderParam::octave, MsliderParam::velocity,
                            MsliderParam::gate, MsliderParam::probability, MsliderParam::shift })
    {
        pairs.push_back (std::make_unique<RCButton> (row));
        addAndMakeVisible (*pairs.back());
    }
}

std::vector<juce::Rectangle<int>> RCPanel::layout (int width, int height)
{
    using OrvLayoutMath::portion;

    // Seven buttons of ⌊0.12·W⌋ with gaps of ⌊0.21·bw⌋, centred. For example, width 260 gives bw
    // 31, gap 6 and a total of 253, so x starts at 3.
    const auto bw = OrvLayoutMath::atLeastZero (portion (width, 0.12f));
    const auto g = portion (bw, 0.21f);
    auto x = portion (width - 7 * bw - 6 * g, 0.5f);
    std::vector<juce::Rectangle<int>> rects;

    for (int i = 0; i < 7; ++i)
    {
        rects.push_back ({ x, 1, bw, OrvLayoutMath::atLeastZero (height - 2) });
        x += bw + g;
    }

    return rects;
}

void RCPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void RCPanel::resized()
{
    resize_guiBounds();

    for (size_t i = 0; i < pairs.size(); ++i)
        if (! rects[i].isEmpty())
            pairs[i]->setBounds (rects[i]);
}

void RCPanel::resize_guiBounds()
{
    // Unchanged bounds keep the cached rects.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}
