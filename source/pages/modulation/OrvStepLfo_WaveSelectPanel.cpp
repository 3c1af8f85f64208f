/*
 * A radio row of wave buttons kept in step with one slider bound to the wave-select parameter. A
 * click sets the slider to the button's index. A parameter change reaches the buttons through an
 * async update. Either way currentWave records the choice shown, and the page's setActiveWave is
 * given the slider's value. A clicked button is mapped to its wave by finding its text in
 * waveNames, so button texts and the names list must match.
 */
#include "pages/modulation/OrvStepLfo_WaveSelectPanel.h"

#include "lookandfeel/ModStyleRules.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/OrvUndoStep.h"

OrvStepLfo_WaveSelectPanel::OrvStepLfo_WaveSelectPanel (int colourIndex)
    : waveNames (ModStyleRules::stepWaveNames())
{
    rowBackground = colorTheme->backgroundColour;
    // An out-of-range colour index keeps the inherited baseColor.
    if (juce::isPositiveAndBelow (colourIndex, (int) colorTheme->slotColours.size()))
        baseColor = colorTheme->slotColours[(size_t) colourIndex];

    for (int i = 0; i < OrvStepLfoLayout::numChoices; ++i)
    {
        auto& b = waveButtons[(size_t) i];
        addAndMakeVisible (b);
        // One shared radio group, so turning a button on turns the others off.
        b.setRadioGroupId (1000);
        b.setLookAndFeel (&buttonStyle.get());
        b.setClickingTogglesState (true);
        b.setTooltip ("Waveform  :  selects the waveform here and change the value of each step,  step waveform will "
                      "be changed,  also you can change it with right-click on each step slider");
        b.setColour (juce::TextButton::buttonOnColourId, baseColor.brighter (0.15f));
        b.setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour);
        b.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff121212));
        b.setColour (juce::TextButton::textColourOffId, baseColor.darker (0.35f));
        b.setButtonText (waveNames[i]);
        b.addListener (this);

        // The first button joins only on its right and the last only on its left, so the row reads
        // as one segmented bar.
        if (i == 0)
            b.setConnectedEdges (juce::Button::ConnectedOnRight);
        else if (i == OrvStepLfoLayout::numChoices - 1)
            b.setConnectedEdges (juce::Button::ConnectedOnLeft);
        else
            b.setConnectedEdges (juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight);
    }

    waveSelectSlider.setName ("waveselect");
    waveSelectSlider.addListener (this);
    waveSelectSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    waveSelectSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    // The range 0..lockChoice matches the button indices, so the slider value is the index of the
    // button shown.
    waveSelectSlider.setRange (0.0, (double) lockChoice);
}

OrvStepLfo_WaveSelectPanel::~OrvStepLfo_WaveSelectPanel()
{
    // Drops any queued async update so it cannot run during destruction, then releases the
    // parameter binding.
    cancelPendingUpdate();
    attachment.reset();
    for (auto& b : waveButtons)
        b.setLookAndFeel (nullptr);
}

void OrvStepLfo_WaveSelectPanel::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& id)
{
    attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, id, waveSelectSlider);
    // Reads the value the attachment just loaded and clamps it to the button range; for example,
    // 3.0 selects button 3.
    currentWave = juce::jlimit (0, lockChoice, (int) waveSelectSlider.getValue());
    // The click this sends finds the index equal to currentWave and returns, so no undo step
    // begins; the page is told explicitly below.
    waveButtons[(size_t) currentWave].setToggleState (true, juce::sendNotification);

    for (auto& b : waveButtons)
        b.setComponentID (id);

    handOnToPage();
}

void OrvStepLfo_WaveSelectPanel::setWaveSelectLock()
{
    // lockRequested stays true only for this call, so the click it causes begins no undo step.
    const juce::ScopedValueSetter<bool> requested (lockRequested, true);
    auto& lock = waveButtons[(size_t) lockChoice];
    // Turning the button off and then on makes it notify even when it was already on.
    lock.setToggleState (false, juce::sendNotification);
    lock.setToggleState (true, juce::sendNotification);
}

void OrvStepLfo_WaveSelectPanel::handOnToPage()
{
    // Passes the slider's value, not currentWave. Without the page as an ancestor nothing is
    // passed on.
    if (auto* page = findParentComponentOfClass<OrvMod2_StepLfoPanel>())
        page->setActiveWave ((int) waveSelectSlider.getValue());
}

void OrvStepLfo_WaveSelectPanel::buttonClicked (juce::Button* button)
{
    // A radio switch also notifies the button being turned off; only the one turned on goes
    // further.
    if (button == nullptr || ! button->getToggleState())
        return;

    const auto i = waveNames.indexOf (button->getButtonText());
    // Unknown text, or the wave already shown, does nothing. This also ends the echo when
    // handleAsyncUpdate sets a button.
    if (i < 0 || i == currentWave)
        return;

    if (! lockRequested)
        OrvUndoStep::begin (*this);

    currentWave = i;
    // Synchronous, so the attachment writes the parameter now. The sliderValueChanged this causes
    // later finds v equal to currentWave and stops.
    waveSelectSlider.setValue ((double) i, juce::sendNotificationSync);
    handOnToPage();
}

void OrvStepLfo_WaveSelectPanel::sliderValueChanged (juce::Slider*)
{
    // Deferred, so several changes before the message loop runs collapse into a single update.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvStepLfo_WaveSelectPanel::handleAsyncUpdate()
{
    const auto v = (int) waveSelectSlider.getValue();
    // The int cast truncates (2.7 gives 2); values outside 0..lockChoice are ignored.
    if (v == currentWave || ! juce::isPositiveAndNotGreaterThan (v, lockChoice))
        return;

    currentWave = v;
    // Setting the button calls buttonClicked, which returns early because currentWave already
    // holds this index.
    waveButtons[(size_t) v].setToggleState (true, juce::sendNotification);
    handOnToPage();
}

void OrvStepLfo_WaveSelectPanel::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void OrvStepLfo_WaveSelectPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    buttonRects = OrvStepLfoLayout::waveSelector (getWidth(), getHeight());
}

void OrvStepLfo_WaveSelectPanel::resized()
{
    // The rectangles are recomputed first, so the buttons always get the layout for the current
    // size.
    resize_guiBounds();
    for (size_t i = 0; i < waveButtons.size(); ++i)
        waveButtons[i].setBounds (buttonRects[i]);
}
