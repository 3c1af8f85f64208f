/*
 * Shows one row of step bars for a single step parameter (pitch, octave, velocity, gate,
 * probability or shift), each bar with a value label. The bars ignore the mouse themselves: the
 * panel hit-tests the pointer, presses the bar under it and hands that bar the event in its own
 * coordinates, so one drag across the row edits bar after bar. OrvUndoStep brackets each press or
 * wheel move, so an edit becomes one undo step. Value labels refresh asynchronously after slider
 * changes, and changeStepSize decides how many bars, 0 to lastStep, are shown and laid out.
 */
#include "pages/sequencer/VuvEDO2_MSliderPanel.h"

#include "pages/sequencer/MSliderValueText.h"
#include "pages/sequencer/OrvStepCellWidths.h"
#include "pages/OrvUndoStep.h"

namespace
{
// One entry per row kind: display name, theme colour index and tooltip.
struct RowKind
{
    const char* name;
    int themeColour;
    const char* tooltip;
};

// Indexed by the MsliderParam value through kindOf, so the order must follow that enum.
const RowKind rowKinds[] = {
    { "Pitch", 2, "Step Pitch  :  sets the pitch of each step" },
    { "Oct", 4, "Step Octave  :  sets the octave of each step (-2 to +2)" },
    { "Velo", 5, "Step Velocity  :  sets the velocity of each step" },
    { "Gate", 6, "Step Gate  :  sets the gate of each step (0~100%)" },
    { "Prob", 7, "Step Probability  :  sets the trigger probability of each step (0~100%)" },
    { "Shift", 8, "Step Shift  :  sets the timing shift factor of each step (-100~+100%)" },
};

// Out-of-range values are clamped to the first or last entry instead of reading past the table.
const RowKind& kindOf (MsliderParam row) { return rowKinds[juce::jlimit (0, 5, (int) row)]; }

// Only these two rows use the bipolar bar style.
bool bipolar (MsliderParam row) { return row == MsliderParam::octave || row == MsliderParam::shift; }
}

double VuvEDO2_MSliderPanel::SnapSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // Only when snap is set, values strictly between 0.47 and 0.53 become 0.5: 0.49 gives 0.5,
    // while 0.53 stays 0.53.
    return snap && attemptedValue > 0.47 && attemptedValue < 0.53 ? 0.5 : attemptedValue;
}

VuvEDO2_MSliderPanel::VuvEDO2_MSliderPanel (MsliderParam rowKind)
    : row (rowKind)
    , rowColour (theme->colour (kindOf (rowKind).themeColour))
{
    const juce::String name (kindOf (row).name);
    baseColour = theme->colour (0);
    setTooltip (kindOf (row).tooltip);

    // Every bar and label is added hidden; changeStepSize at the end of the constructor shows
    // those up to lastStep.
    for (size_t i = 0; i < bars.size(); ++i)
    {
        auto& bar = bars[i];
        // Only the shift row snaps to the middle.
        bar.snap = row == MsliderParam::shift;
        bar.setName (name);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
        // The bar takes no clicks itself, so all mouse input lands on this panel, which forwards
        // it.
        bar.setInterceptsMouseClicks (false, false);
        // Every bar works in the range 0 to 1 with a step of 0.001, whatever the parameter.
        bar.setRange (0.0, 1.0, 0.001);
        bar.setLookAndFeel (bipolar (row) ? static_cast<juce::LookAndFeel*> (bipolarBarStyle)
                                          : static_cast<juce::LookAndFeel*> (barStyle));
        bar.setColour (juce::Slider::backgroundColourId, theme->colour (0));
        bar.setColour (juce::Slider::trackColourId, rowColour);
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colours::transparentBlack);
        bar.setColour (juce::Slider::textBoxTextColourId, juce::Colours::transparentBlack);
        bar.addListener (this);
        // Refreshes just this bar's label when a drag on it ends.
        bar.onDragEnd = [this, i] { updateLabelDisp ((int) i); };
        addChildComponent (bar);

        auto& label = valueLabels[i];
        label.setName (name);
        label.setLookAndFeel (valueStyle);
        label.setEditable (false);
        label.setJustificationType (juce::Justification::centred);
        label.setColour (juce::Label::backgroundColourId, theme->colour (0));
        label.setColour (juce::Label::textColourId, juce::Colour (0xffb9b9b9));
        label.setInterceptsMouseClicks (false, false);
        addChildComponent (label);
    }

    nameLabel.setText (name, juce::dontSendNotification);
    nameLabel.setLookAndFeel (nameStyle);
    nameLabel.setEditable (false);
    nameLabel.setInterceptsMouseClicks (false, false);
    nameLabel.setJustificationType (juce::Justification::topRight);
    nameLabel.setColour (juce::Label::textColourId, juce::Colour (0xffb8b8b8));
    nameLabel.getProperties().set ("index", (int) row);
    addAndMakeVisible (nameLabel);

    // Runs with lastStep's initial value, showing the first bars and laying them out.
    changeStepSize (lastStep);
}

VuvEDO2_MSliderPanel::~VuvEDO2_MSliderPanel()
{
    // Drops a queued label update so it cannot run while the panel is being destroyed.
    cancelPendingUpdate();

    // The attachments go before the bars they drive.
    for (auto& attachment : attachments)
        attachment.reset();

    for (size_t i = 0; i < bars.size(); ++i)
    {
        bars[i].setLookAndFeel (nullptr);
        valueLabels[i].setLookAndFeel (nullptr);
    }

    nameLabel.setLookAndFeel (nullptr);
}

void VuvEDO2_MSliderPanel::setAttachment (juce::AudioProcessorValueTreeState& s, juce::String prefix)
{
    // Kept for the undo steps that the mouse handlers begin; until it is set, they begin none.
    state = &s;

    for (size_t i = 0; i < bars.size(); ++i)
    {
        attachments[i].reset();
        // Bar i is bound to prefix plus i + 1, so bar 0 takes the parameter ending in "1".
        attachments[i] = OrvUndoStep::attach (s, prefix + juce::String (i + 1), bars[i]);

        // Each label starts from the attached value.
        updateLabelDisp ((int) i);
    }
}

void VuvEDO2_MSliderPanel::changeStepSize (int newLastStep)
{
    // Clamped to 0 to OrvStepCellWidths::maxLastStep, which bounds every later loop up to
    // lastStep.
    lastStep = juce::jlimit (0, OrvStepCellWidths::maxLastStep, newLastStep);

    for (int i = 0; i < (int) bars.size(); ++i)
    {
        // Bars up to and including lastStep are shown and enabled; a lastStep of 3 shows four.
        const auto active = i <= lastStep;
        bars[(size_t) i].setVisible (active);
        bars[(size_t) i].setEnabled (active);
        valueLabels[(size_t) i].setVisible (active);
        valueLabels[(size_t) i].setEnabled (active);
    }

    // Clearing laidOutFor forces resize_guiBounds to recompute, since the layout depends on
    // lastStep even when the size is unchanged.
    laidOutFor = {};
    resized();
}

void VuvEDO2_MSliderPanel::setPitchDisp (std::vector<juce::String>& names)
{
    pitchNames = names;
    cancelPendingUpdate();
    // Runs the label update now instead of waiting, after dropping any queued one.
    handleAsyncUpdate();
}

void VuvEDO2_MSliderPanel::updateMwToSlider (bool on) { wheelOn = on; }

void VuvEDO2_MSliderPanel::updateLabelDisp (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) bars.size()))
        return;

    valueLabels[(size_t) index].setText (msliderValueText (row, (float) bars[(size_t) index].getValue(), pitchNames),
                                         juce::dontSendNotification);
}

void VuvEDO2_MSliderPanel::sliderValueChanged (juce::Slider*)
{
    // Many value changes in a row, such as during a drag, collapse into one label update on the
    // message thread.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void VuvEDO2_MSliderPanel::handleAsyncUpdate()
{
    // Only the visible bars are refreshed.
    for (int i = 0; i <= lastStep; ++i)
        updateLabelDisp (i);
}

void VuvEDO2_MSliderPanel::resize_guiBounds()
{
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    layout = MSliderLayout::compute (getWidth(), getHeight(), lastStep, row == MsliderParam::octave);
}

// The frame is the outline of the bar area and of the value band, a one-pixel line centred on each edge:
// drawn here as rectangles, much cheaper on every repaint than a child path stroked each time.
void VuvEDO2_MSliderPanel::paint (juce::Graphics& g)
{
    g.fillAll (baseColour);
    g.setColour (rowColour.withAlpha (0.35f));
    g.drawRect (layout.barFrame.expanded (0.5f), 1.0f);
    g.drawRect (layout.bandFrame.expanded (0.5f), 1.0f);
}

void VuvEDO2_MSliderPanel::resized()
{
    resize_guiBounds();

    // Hidden bars keep their old bounds; only bars 0 to lastStep are placed.
    for (int i = 0; i <= lastStep; ++i)
    {
        bars[(size_t) i].setBounds (layout.bars[(size_t) i]);
        valueLabels[(size_t) i].setBounds (layout.labels[(size_t) i]);
    }

    nameLabel.setBounds (layout.name);
}

int VuvEDO2_MSliderPanel::hitBar (juce::Point<float> p) const
{
    // Tests the point against the laid-out rectangles of the visible bars, including the left and
    // top edges but not the right and bottom; a point in a gap or outside gives -1.
    for (int i = 0; i <= lastStep; ++i)
    {
        const auto& bar = layout.bars[(size_t) i];

        if ((float) bar.getX() <= p.x && p.x < (float) bar.getRight() && (float) bar.getY() <= p.y
            && p.y < (float) bar.getBottom())
            return i;
    }

    return -1;
}

// A bar reads the pointer in its own coordinates, so the value it takes is the one under the pointer.
juce::MouseEvent VuvEDO2_MSliderPanel::forBar (int index, const juce::MouseEvent& e)
{
    return e.getEventRelativeTo (&bars[(size_t) index]);
}

void VuvEDO2_MSliderPanel::pressBar (int index, const juce::MouseEvent& e)
{
    // editing records which bar holds the press (-1 for none), so the release goes to the same
    // bar.
    editing = index;

    if (index >= 0)
        bars[(size_t) index].mouseDown (forBar (index, e));
}

void VuvEDO2_MSliderPanel::releaseBar (const juce::MouseEvent& e)
{
    // With no bar pressed, nothing is released.
    if (editing >= 0)
        bars[(size_t) editing].mouseUp (forBar (editing, e));

    editing = -1;
}

void VuvEDO2_MSliderPanel::mouseDown (const juce::MouseEvent& e)
{
    // Ends any press left over from an earlier gesture before starting a new one.
    releaseBar (e);

    // Begins an undo step for this press; mouseUp flushes it.
    if (state != nullptr)
        OrvUndoStep::beginPress (*state, e);

    pressBar (hitBar (e.position), e);
}

void VuvEDO2_MSliderPanel::mouseDrag (const juce::MouseEvent& e)
{
    // Each drag event releases the last bar and presses the one under the pointer, so sweeping
    // sideways edits each bar it crosses.
    releaseBar (e);

    const auto& first = layout.bars[0];
    const auto& last = layout.bars[(size_t) lastStep];
    // The hit point is clamped to the bar area, so a pointer left of the row presses bar 0, and
    // one below the bars presses the bar in its column. The bar itself still gets the unclamped
    // event.
    const juce::Point<float> clamped {
        juce::jlimit ((float) first.getX(), (float) juce::jmax (first.getX(), last.getRight() - 1), e.position.x),
        juce::jlimit ((float) layout.barTop, (float) juce::jmax (layout.barTop, layout.barBottom - 2), e.position.y)
    };

    pressBar (hitBar (clamped), e);
}

void VuvEDO2_MSliderPanel::mouseUp (const juce::MouseEvent& e)
{
    releaseBar (e);

    // Closes the undo step begun in mouseDown.
    if (state != nullptr)
        OrvUndoStep::flush (*state);
}

void VuvEDO2_MSliderPanel::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The double click goes to the bar under the pointer, which is then released, so no press is
    // left open.
    editing = hitBar (e.position);

    if (editing >= 0)
        bars[(size_t) editing].mouseDoubleClick (forBar (editing, e));

    releaseBar (e);
}

void VuvEDO2_MSliderPanel::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // With the wheel off or a zero move, the event gets the base component's handling instead.
    if (! wheelOn || (wheel.deltaX == 0.0f && wheel.deltaY == 0.0f))
    {
        juce::Component::mouseWheelMove (e, wheel);
        return;
    }

    const auto hit = hitBar (e.position);

    // Outside every bar, the wheel does nothing.
    if (hit < 0)
        return;

    editing = hit;

    // Each wheel event becomes its own undo step, flushed right after the bar handles it.
    if (state != nullptr)
        OrvUndoStep::begin (*state);

    bars[(size_t) hit].mouseWheelMove (forBar (hit, e), wheel);

    if (state != nullptr)
        OrvUndoStep::flush (*state);
}

void VuvEDO2_MSliderPanel::mouseExit (const juce::MouseEvent& e)
{
    releaseBar (e);

    // Every bar, not only the pressed one, gets a mouse up and a mouse exit, so none is left
    // pressed when the pointer leaves the panel.
    for (auto& bar : bars)
    {
        const auto event = e.getEventRelativeTo (&bar);
        bar.mouseUp (event);
        bar.mouseExit (event);
    }
}
