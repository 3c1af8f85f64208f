/*
 * Lays out a block editor's on/off row above its tie row. resize_guiBounds stores the local bounds
 * and asks layout for both row rectangles. resized then places each row inside its rectangle, one
 * pixel in from top and bottom. Attachments and step-size changes go to both rows alike.
 */
#include "pages/sequencer/VuvEDO2_StepOnOffDivTiePanel.h"

#include "pages/OrvLayoutMath.h"

VuvEDO2_StepOnOffDivTiePanel::VuvEDO2_StepOnOffDivTiePanel()
{
    baseColour = theme->colour (0);
    addAndMakeVisible (onOff);
    addAndMakeVisible (tie);
}

void VuvEDO2_StepOnOffDivTiePanel::setAttachment (juce::AudioProcessorValueTreeState& state, juce::String onoffPrefix,
                                                  juce::String tiePrefix)
{
    onOff.setAttachment (state, onoffPrefix);
    tie.setAttachment (state, tiePrefix);
}

void VuvEDO2_StepOnOffDivTiePanel::changeStepSize (int lastStep)
{
    onOff.changeStepSize (lastStep);
    tie.changeStepSize (lastStep);
}

std::array<juce::Rectangle<int>, 2> VuvEDO2_StepOnOffDivTiePanel::layout (int width, int height)
{
    using OrvLayoutMath::portion;

    // Each row gets 0.45 of the height and the gap 0.05, and y takes a share of the leftover so
    // the pair sits centred. atLeastZero keeps the row height from going negative.
    const auto d = OrvLayoutMath::atLeastZero (portion (height, 0.45f));
    const auto gap = portion (height, 0.05f);
    const auto y = portion (height - 2 * d - gap, 0.5f);
    return { juce::Rectangle<int> { 0, y, width, d }, juce::Rectangle<int> { 0, y + d + gap, width, d } };
}

void VuvEDO2_StepOnOffDivTiePanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void VuvEDO2_StepOnOffDivTiePanel::resized()
{
    // Must run first: it refreshes rects, which both setBounds calls below read.
    resize_guiBounds();

    // A row shorter than 3 pixels gets height 0 instead of a negative one; a 10-pixel row becomes
    // 8 pixels, starting one pixel lower.
    const auto inset = [] (juce::Rectangle<int> r)
    { return juce::Rectangle<int> (r.getX(), r.getY() + 1, r.getWidth(), r.getHeight() < 3 ? 0 : r.getHeight() - 2); };

    onOff.setBounds (inset (rects[0]));
    tie.setBounds (inset (rects[1]));
}

void VuvEDO2_StepOnOffDivTiePanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    rects = layout (getWidth(), getHeight());
}
