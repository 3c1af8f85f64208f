/*
 * Shows the chainer's 64 step bars as vertical sliders, each attached to its own parameter, and
 * routes every mouse event through the panel rather than the bars. For each event, the panel picks
 * a column by the pointer's x, then presses and releases that column's bar, so the bar takes the
 * level at the pointer's height. A press opens an undo step and a release flushes it, so one
 * stroke is one step. The bar layout is cached per size and also provides the grid height and
 * offset other components align to.
 */
#include "pages/sequencer/OrvGridPanelComp.h"

#include "pages/OrvUndoStep.h"
#include "pages/sequencer/VuvEDO2_BcMainPanel.h"

double OrvGridPanelComp::GridSlider::snapValue (double attemptedValue, juce::Slider::DragMode)
{
    // Clamping here keeps every written value within 0 to 9, whatever the drag position gives.
    return juce::jlimit (0.0, 9.0, attemptedValue);
}

OrvGridPanelComp::OrvGridPanelComp()
{
    baseColour = theme->colour (9);

    for (auto& bar : bars)
    {
        addAndMakeVisible (bar);
        bar.setLookAndFeel (barStyle);
        bar.setSliderStyle (juce::Slider::LinearBarVertical);
        bar.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
        bar.setRange (0.0, 9.9, 1.0);
        // The bars take no clicks themselves; the panel's handlers feed them events.
        bar.setInterceptsMouseClicks (false, false);
        bar.setColour (juce::Slider::backgroundColourId, theme->colour (9));
        bar.setColour (juce::Slider::trackColourId, theme->colour (0));
        bar.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
        bar.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xff202020));
    }

    setTooltip ("Step SEQ Block  :  sets the seq block index of each step,  '1~8' = seq block index, 'R' = random "
                "trigger,  'X' = nothing is triggered");
}

OrvGridPanelComp::~OrvGridPanelComp()
{
    // The attachments are released before the bars' look and feel is cleared, so none refers to a
    // bar being torn down.
    for (auto& attachment : attachments)
        attachment.reset();

    for (auto& bar : bars)
        bar.setLookAndFeel (nullptr);
}

void OrvGridPanelComp::setAttachments (juce::AudioProcessorValueTreeState& s)
{
    state = &s;

    for (size_t i = 0; i < bars.size(); ++i)
    {
        attachments[i].reset();
        // Step i (from zero) binds to the parameter numbered i + 1. Each binding goes through the
        // undo helper.
        attachments[i] = OrvUndoStep::attach (s, "bc_stpblk" + juce::String (i + 1), bars[i]);
    }
}

void OrvGridPanelComp::setStepSize (int n)
{
    for (int i = 0; i < (int) bars.size(); ++i)
        bars[(size_t) i].setEnabled (i < n);
}

// Before the first layout, both values fall back to 1.
int OrvGridPanelComp::getGridHeight() const noexcept { return layout.cells.empty() ? 1 : layout.cellHeight; }

int OrvGridPanelComp::getYOffset() const noexcept { return layout.cells.empty() ? 1 : layout.y0; }

int OrvGridPanelComp::columnAt (float x) const
{
    // Only x matters: each column is tested at the panel's vertical middle. Points in gaps or past
    // the last column give -1.
    const auto y = (float) getHeight() * 0.5f;

    for (size_t c = 0; c < layout.columns.size(); ++c)
        if (layout.columns[c].toFloat().contains (x, y))
            return (int) c;

    return -1;
}

void OrvGridPanelComp::releaseAll (const juce::MouseEvent& e)
{
    for (auto& bar : bars)
        bar.mouseUp (e);
}

void OrvGridPanelComp::handleMouse (const juce::MouseEvent& e)
{
    // Move, enter and exit events with no button held only release the bars, so hovering writes
    // nothing.
    if (! e.mods.isAnyMouseButtonDown())
    {
        releaseAll (e);
        return;
    }

    auto x = e.position.x;

    // A pointer left of the first column counts as the first column, so a stroke dragged off the
    // left edge still writes step 1.
    if (! layout.columns.empty())
        x = juce::jmax (x, (float) layout.columns.front().getX());
    else
        x = juce::jmax (x, 0.0f);

    // Each event is one complete press and release on the bar under the pointer; the event keeps the
    // panel's coordinates, which the bars share with the panel but for the strip above.
    if (const auto column = columnAt (x); column >= 0)
        bars[(size_t) column].mouseDown (e);

    // Every bar is released after each event, so no bar stays in a drag between events.
    releaseAll (e);
}

void OrvGridPanelComp::mouseMove (const juce::MouseEvent& e) { handleMouse (e); }

void OrvGridPanelComp::mouseEnter (const juce::MouseEvent& e) { handleMouse (e); }

void OrvGridPanelComp::mouseExit (const juce::MouseEvent& e) { handleMouse (e); }

void OrvGridPanelComp::mouseDown (const juce::MouseEvent& e)
{
    // The undo step opens before the first bar is written.
    if (state != nullptr)
        OrvUndoStep::beginPress (*state, e);

    handleMouse (e);
}

void OrvGridPanelComp::mouseDrag (const juce::MouseEvent& e)
{
    // The enclosing section gets each drag as well as the bars.
    if (auto* section = findParentComponentOfClass<VuvEDO2_BcMainPanel>())
        section->mouseDrag (e);

    handleMouse (e);
}

// A release carries the button that was let go, so it is told apart here: it presses no bar, and a
// double-click's release leaves the default it restored.
void OrvGridPanelComp::mouseUp (const juce::MouseEvent& e)
{
    releaseAll (e);

    if (state != nullptr)
        OrvUndoStep::flush (*state);
}

void OrvGridPanelComp::mouseDoubleClick (const juce::MouseEvent& e)
{
    // The double-click is passed to the bar under the pointer.
    if (const auto column = columnAt (e.position.x); column >= 0)
        bars[(size_t) column].mouseDoubleClick (e);

    releaseAll (e);
}

void OrvGridPanelComp::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void OrvGridPanelComp::resized()
{
    resize_guiBounds();

    for (size_t c = 0; c < layout.columns.size(); ++c)
        bars[c].setBounds (layout.columns[c]);
}

void OrvGridPanelComp::resize_guiBounds()
{
    // The bar layout is recomputed only when the size changes.
    if (getLocalBounds() == laidOutFor)
        return;

    laidOutFor = getLocalBounds();
    guiBounds = laidOutFor;
    guiBoundsF = guiBounds.toFloat();
    layout = OrvBcGridLayout::bars (getWidth(), getHeight());
}
