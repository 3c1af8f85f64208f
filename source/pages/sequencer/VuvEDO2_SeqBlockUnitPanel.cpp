/*
 * Builds one block's editor from six value rows and four fixed children, binds them to parameters
 * named after the block number, and positions them with the static layout. A step count reaches
 * changeStepSize either directly or through stepCountChanged, which keeps only the latest count
 * and lets handleAsyncUpdate apply it. changeStepSize passes a count on only when it differs from
 * the count shown. resized first calls resize_guiBounds to recompute rects, then applies them.
 */
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"

#include "pages/OrvLayoutMath.h"

namespace
{
// The order follows MsliderParam, so row i gets suffix i; the six entries match the six rows.
const char* const rowSuffixes[] = { "_pitch_stp", "_oct_stp", "_vel_stp", "_gate_stp", "_prob_stp", "_shift_stp" };
}

VuvEDO2_SeqBlockUnitPanel::VuvEDO2_SeqBlockUnitPanel (int index)
    : blockIndex (index)
    , header (index)
{
    baseColour = theme->colour (0);

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i] = std::make_unique<VuvEDO2_MSliderPanel> ((MsliderParam) i);

    for (auto* child : std::initializer_list<juce::Component*> { &header, &container, &stepNumbers, &locks })
        addAndMakeVisible (child);

    for (auto& row : rows)
        addAndMakeVisible (*row);
}

void VuvEDO2_SeqBlockUnitPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    // Block index 0 gives "blk1", so the pitch row binds "blk1_pitch_stp" and its first bar binds
    // "blk1_pitch_stp1".
    const auto prefix = "blk" + juce::String (blockIndex + 1);
    header.setAttachments (state);
    container.setAttachment (state, prefix + "_onoff_stp", prefix + "_tie_stp");

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setAttachment (state, prefix + rowSuffixes[i]);

    locks.setAttachment (state, prefix + "_lock_stp");

    // The attached count shows from the start.
    handleUpdateNowIfNeeded();
}

void VuvEDO2_SeqBlockUnitPanel::stepCountChanged (int lastStep)
{
    // Each report overwrites the one before, so several reports before the update runs end in a
    // single layout for the last count.
    reportedLastStep = lastStep;
    triggerAsyncUpdate();
}

void VuvEDO2_SeqBlockUnitPanel::handleAsyncUpdate() { changeStepSize (reportedLastStep); }

void VuvEDO2_SeqBlockUnitPanel::changeStepSize (int lastStep)
{
    // The count is clamped to 0–7: 12 becomes 7 and -3 becomes 0. shownLastStep starts at -1, so
    // the first call always gets through.
    const auto n = juce::jlimit (0, 7, lastStep);

    // A layout moves the cells of all nine rows, and every move asks the window system about the window.
    if (n == shownLastStep)
        return;

    shownLastStep = n;

    for (auto& row : rows)
        row->changeStepSize (n);

    container.changeStepSize (n);
    stepNumbers.changeStepSize (n);
    locks.changeStepSize (n);
}

void VuvEDO2_SeqBlockUnitPanel::setPitchDisp (std::vector<juce::String>& names)
{
    rows[(size_t) MsliderParam::pitch]->setPitchDisp (names);
}

void VuvEDO2_SeqBlockUnitPanel::updateMwToSlider (bool on)
{
    for (auto& row : rows)
        row->updateMwToSlider (on);
}

void VuvEDO2_SeqBlockUnitPanel::triggerSnapshotChange (int snapshot) { header.triggerSnapshotChange (snapshot); }

void VuvEDO2_SeqBlockUnitPanel::setStepPos (int step) { stepNumbers.updateStepLed (step); }

void VuvEDO2_SeqBlockUnitPanel::resetStepPos() { stepNumbers.updateStepLed (-1); }

VuvEDO2_SeqBlockUnitPanel::Layout VuvEDO2_SeqBlockUnitPanel::layout (int W, int H)
{
    using OrvLayoutMath::atLeastZero;
    using OrvLayoutMath::portion;

    // Sizes come from fractions of the width and height: with H = 800 the header and most rows are
    // about 100 px high, the gap m is about 5 px and the step-number strip about 16 px.
    const auto sx = portion (W, 0.014f);
    const auto iw = atLeastZero (W - 2 * sx);
    const auto hh = atLeastZero (portion (H, 0.125f));
    const auto top = portion (H, 0.012f);
    const auto m = portion (hh, 0.05f);
    const auto o = atLeastZero (portion (hh, 0.16f));
    const auto ix = portion (W, 0.015f);
    const auto x1 = sx + ix;
    const auto vw = atLeastZero (iw - 2 * ix);

    Layout l;
    l.header = { sx, top, iw, hh };
    l.stepNumbers = { sx, top + hh + m, iw, o };
    // From the step numbers down, each area starts one gap m below the bottom of the one above;
    // the container is 41% and the octave row 70% of a full row height.
    l.rows[MsliderParam::pitch] = { x1, l.stepNumbers.getBottom() + m, vw, hh };
    l.container = { x1, l.rows[MsliderParam::pitch].getBottom() + m, vw, atLeastZero (portion (hh, 0.41f)) };
    l.rows[MsliderParam::octave] = { x1, l.container.getBottom() + m, vw, atLeastZero (portion (hh, 0.7f)) };

    // This depends on velocity through shift being consecutive MsliderParam values, each row going
    // under the previous one.
    for (int i = MsliderParam::velocity; i <= MsliderParam::shift; ++i)
        l.rows[(size_t) i] = { x1, l.rows[(size_t) i - 1].getBottom() + m, vw, hh };

    auto lockTop = l.rows[MsliderParam::shift].getBottom() + m + 1;
    auto lockHeight = atLeastZero (portion (o, 1.2f));

    // The lock row ends one pixel above the editor's bottom edge at the latest.
    if (lockTop + lockHeight >= H - 1)
    {
        // If the shift row already ends past H - 1, the lock row starts at H - 1 and gets zero
        // height.
        lockTop = juce::jmin (lockTop, H - 1);
        lockHeight = atLeastZero (H - 1 - lockTop);
    }

    l.locks = { sx, lockTop, iw, lockHeight };
    return l;
}

void VuvEDO2_SeqBlockUnitPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void VuvEDO2_SeqBlockUnitPanel::resized()
{
    // rects is only refreshed inside resize_guiBounds, so it must run before any child is placed.
    resize_guiBounds();
    header.setBounds (rects.header);
    container.setBounds (rects.container);
    stepNumbers.setBounds (rects.stepNumbers);
    locks.setBounds (rects.locks);

    for (size_t i = 0; i < rows.size(); ++i)
        rows[i]->setBounds (rects.rows[i]);
}

void VuvEDO2_SeqBlockUnitPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}
