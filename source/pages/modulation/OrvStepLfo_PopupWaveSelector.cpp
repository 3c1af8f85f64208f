/*
 * A pop-up of thirteen radio buttons, one per name in ModStyleRules::stepWaveNames, that picks a
 * wave index. A click finds the index from the button's text and remembers it. When both target
 * sliders are set, it also opens an undo step and writes the index to them. resized places the
 * buttons on the OrvStepLfoLayout::waveCallOut grid, which the constructor's connected edges
 * follow.
 */
#include "pages/modulation/OrvStepLfo_PopupWaveSelector.h"

#include "lookandfeel/ModStyleRules.h"
#include "pages/OrvUndoStep.h"

orvModulator_PopupWaveSelector::orvModulator_PopupWaveSelector()
{
    rowBackground = colorTheme->backgroundColour;
    const auto& names = ModStyleRules::stepWaveNames();

    for (int i = 0; i < OrvStepLfoLayout::numWaves; ++i)
    {
        auto& b = waveButtons[(size_t) i];
        addAndMakeVisible (b);
        // All thirteen buttons share one radio group, so turning one on turns the others off.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&buttonStyle.get());
        b.setClickingTogglesState (true);
        b.setButtonText (names[i]);
        b.addListener (this);

        // Connected edges follow the waveCallOut grid: 0 is top-left, 6 is bottom-left, 12 stands
        // alone in the right column, and the rest sit between neighbours.
        if (i == 0)
            b.setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnBottom);
        else if (i == 6)
            b.setConnectedEdges (juce::Button::ConnectedOnRight | juce::Button::ConnectedOnTop);
        else if (i == 12)
            b.setConnectedEdges (juce::Button::ConnectedOnLeft);
        else
            b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }

    updateCompColor();
}

orvModulator_PopupWaveSelector::~orvModulator_PopupWaveSelector()
{
    // Stops a pending asynchronous update from running after destruction.
    cancelPendingUpdate();
    for (auto& b : waveButtons)
        b.setLookAndFeel (nullptr);
}

// Recolours every button from baseColor, so it must run again whenever baseColor changes.
void orvModulator_PopupWaveSelector::updateCompColor()
{
    for (auto& b : waveButtons)
    {
        b.setColour (juce::TextButton::buttonOnColourId, baseColor.brighter (0.15f));
        b.setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, baseColor.brighter (0.3f).withAlpha (0.75f));
    }
}

void orvModulator_PopupWaveSelector::buttonClicked (juce::Button* button)
{
    // A button that ends up off changes nothing.
    if (button == nullptr || ! button->getToggleState())
        return;

    // The index is found by text, so the wave names must be distinct; an unknown text or a repeat
    // of the current wave changes nothing.
    const auto i = ModStyleRules::stepWaveNames().indexOf (button->getButtonText());
    if (! juce::isPositiveAndBelow (i, OrvStepLfoLayout::numWaves) || i == currentWave)
        return;

    // Remembered even when no target is set.
    currentWave = i;

    if (targetSlider == nullptr || targetWaveSlider == nullptr)
        return;

    // The undo step opens before both writes, so both fall inside it. The suffix carries the wave
    // index as text, and the wave slider receives the index synchronously.
    OrvUndoStep::begin (*this);
    targetSlider->setTextValueSuffix (juce::String (i));
    targetSlider->repaint();
    targetWaveSlider->setValue ((double) i, juce::sendNotificationSync);
}

void orvModulator_PopupWaveSelector::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void orvModulator_PopupWaveSelector::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    buttonRects = OrvStepLfoLayout::waveCallOut (getWidth(), getHeight());
}

void orvModulator_PopupWaveSelector::resized()
{
    resize_guiBounds();
    for (size_t i = 0; i < waveButtons.size(); ++i)
        waveButtons[i].setBounds (buttonRects[i]);
}
