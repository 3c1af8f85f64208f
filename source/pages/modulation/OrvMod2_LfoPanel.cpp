/*
 * Builds the LFO page of a modulator slot. It has a row of eight radio waveform buttons that
 * mirror one choice parameter through a hidden slider. It also has rate, phase, offset and jitter
 * knobs, four switches, captions and a scope. setAttachment binds the parameters, building the IDs
 * from the slot number, so the controls keep their defaults until it is called. The waveform row
 * keeps its slider and buttons in step both ways: a click writes the slider, and a slider change
 * relights the buttons in one async update.
 */
#include "pages/modulation/OrvMod2_LfoPanel.h"

#include "pages/modulation/OrvModKindControls.h"
#include "pages/modulation/OrvModKindLayouts.h"

namespace
{
// The order follows the button index, and that index is the value written to the waveform slider.
const char* const waveNames[] = { "Sin", "Tri", "ExpLog", "Up", "UpC1", "UpDown", "RectUp", "Rnd" };
const char* const captionTexts[] = { "Rate", "Sync", "Phase", "Invert", "Offset", "Square", "Jitter", "Saturation" };
// The eight buttons share this radio group id, so toggling one clears the others.
constexpr int waveRadioGroup = 1000;
} // namespace

OrvLfo2_WaveformButton::OrvLfo2_WaveformButton (int slot) : rowBackground (colorTheme->backgroundColour)
{
    // A slot outside the theme's range keeps the base's white colour.
    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    for (size_t i = 0; i < waveButtons.size(); ++i)
    {
        auto& button = waveButtons[i];
        addAndMakeVisible (button);
        button.setButtonText (waveNames[i]);
        button.setRadioGroupId (waveRadioGroup);
        button.setLookAndFeel (&buttonStyle.get());
        button.setClickingTogglesState (true);
        button.setToggleState (false, juce::dontSendNotification);
        button.setTooltip ("Waveform  :   selects the lfo waveform");
        button.setColour (juce::TextButton::buttonOnColourId, baseColor.brighter (0.15f));
        button.setColour (juce::TextButton::buttonColourId, colorTheme->backgroundColour.brighter (0.07f));
        button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
        button.setColour (juce::TextButton::textColourOffId, baseColor.withAlpha (0.7f));
        button.addListener (this);
    }

    waveSlider.setName ("Waveform");
    waveSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    waveSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 20, 20);
    waveSlider.addListener (this);
    // The slider is still unattached here, so its own current value picks the lit button. The
    // value is clamped to the eight buttons.
    selectedWave = juce::jlimit (0, 7, (int) waveSlider.getValue());
    waveButtons[(size_t) selectedWave].setToggleState (true, juce::dontSendNotification);
}

OrvLfo2_WaveformButton::~OrvLfo2_WaveformButton()
{
    cancelPendingUpdate();
    waveAttachment.reset();
}

void OrvLfo2_WaveformButton::setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& paramId)
{
    // The old attachment is dropped before the new one is built, so calling this again rebinds the
    // slider instead of leaving two attachments on it.
    waveAttachment.reset();
    waveAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, paramId, waveSlider);

    // Every button carries the parameter id as its component id.
    for (auto& button : waveButtons)
        button.setComponentID (paramId);
}

void OrvLfo2_WaveformButton::paint (juce::Graphics& g) { g.fillAll (rowBackground); }

void OrvLfo2_WaveformButton::resized()
{
    const auto rects = OrvModKindLayouts::lfoWaveButtons (getWidth(), getHeight());

    for (size_t i = 0; i < waveButtons.size(); ++i)
        waveButtons[i].setBounds (rects[i]);
}

void OrvLfo2_WaveformButton::sliderValueChanged (juce::Slider*)
{
    // Cancelling and re-triggering leaves a single pending update, so a run of value changes
    // relights the row once.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvLfo2_WaveformButton::buttonClicked (juce::Button*)
{
    // Finds the toggled button; radio grouping leaves at most one on. The slider is written
    // asynchronously, and its listener then relights the row through handleAsyncUpdate. If no
    // button is on, the slider is left unchanged.
    for (int i = 0; i < (int) waveButtons.size(); ++i)
        if (waveButtons[(size_t) i].getToggleState())
        {
            waveSlider.setValue (i, juce::sendNotificationAsync);
            selectedWave = i;
            return;
        }
}

void OrvLfo2_WaveformButton::handleAsyncUpdate()
{
    // Maps the slider value to a button index. For example, 3.0 lights Up and anything above 7
    // lights Rnd. Toggles are set without notification, so nothing feeds back into the slider.
    selectedWave = juce::jlimit (0, 7, (int) waveSlider.getValue());

    for (int i = 0; i < (int) waveButtons.size(); ++i)
        waveButtons[(size_t) i].setToggleState (i == selectedWave, juce::dontSendNotification);
}

OrvLFO2_Panel::OrvLFO2_Panel (int slot) : waveRow (slot)
{
    // The base starts at slot 0, so the panel records its own slot here.
    slotIndex = slot;

    if (slot >= 0 && slot < OrvMod2_ColorTheme::numSlots)
        baseColor = colorTheme->slotColour (slot);

    addAndMakeVisible (waveRow);
    addAndMakeVisible (scope);
    scope.setSlotColour (baseColor);

    for (auto* knob : { &rateKnob, &phaseKnob, &offsetKnob, &jitterKnob })
        OrvModKindControls::setUpKnob (*this, *knob, *knobStyle, baseColor, *colorTheme);

    rateKnob.setName ("LFO Rate");
    phaseKnob.setName ("Percent");
    offsetKnob.setName ("Offset");
    jitterKnob.setName ("Percent");

    OrvModKindControls::setUpSwitch (*this, syncButton, *switchStyle, baseColor, "Sync",
                                     "Sync  :  toggles the bpm sync state");
    OrvModKindControls::setUpShapeSwitches (*this, phaseInvertButton, squareButton, saturationButton, *switchStyle,
                                            baseColor);
    // Reformats the rate knob each time the sync switch is clicked.
    syncButton.onClick = [this] { rateSyncChanged(); };

    for (size_t i = 0; i < captions.size(); ++i)
        OrvModKindControls::setUpCaption (*this, captions[i], *captionStyle, captionTexts[i],
                                          juce::Justification::centredLeft, *colorTheme);

    // Applied once before any attachment, so the rate knob starts in the format that matches the
    // sync switch's initial state.
    rateSyncChanged();
}

OrvLFO2_Panel::~OrvLFO2_Panel()
{
    cancelPendingUpdate();
    // Attachments are released first, while the knobs and buttons they bind still exist.
    sliderAttachments.clear();
    buttonAttachments.clear();
}

void OrvLFO2_Panel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    using SliderAttachment = juce::AudioProcessorValueTreeState::SliderAttachment;
    using ButtonAttachment = juce::AudioProcessorValueTreeState::ButtonAttachment;

    panelBackground = colorTheme->backgroundColour;
    // Parameter ids are one-based: slot 0 binds mod1_lfo_rate, mod1_lfo_ph and so on.
    const auto prefix = "mod" + juce::String (slot + 1);

    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_lfo_rate", rateKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_lfo_ph", phaseKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_lfo_offst", offsetKnob));
    sliderAttachments.push_back (std::make_unique<SliderAttachment> (state, prefix + "_lfo_jit", jitterKnob));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "_lfo_sat", saturationButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "_lfo_squ", squareButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "_lfo_ratesync", syncButton));
    buttonAttachments.push_back (std::make_unique<ButtonAttachment> (state, prefix + "_lfo_phinv", phaseInvertButton));
    waveRow.setAttachment (state, prefix + "_lfo_wave");
}

void OrvLFO2_Panel::rateSyncChanged() { OrvModKindControls::showRateAs (rateKnob, syncButton.getToggleState()); }

void OrvLFO2_Panel::paint (juce::Graphics& g) { g.fillAll (panelBackground); }

void OrvLFO2_Panel::resized()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // A single layout call gives every rectangle. controls[i] and captions[i] pair up by index, in
    // the same order as captionTexts.
    const auto layout = OrvModKindLayouts::lfoPage (getWidth(), getHeight());
    waveRow.setBounds (layout.waveRow);
    scope.setBounds (layout.scope);

    juce::Component* controls[] = { &rateKnob,   &syncButton,   &phaseKnob,  &phaseInvertButton,
                                    &offsetKnob, &squareButton, &jitterKnob, &saturationButton };

    for (size_t i = 0; i < 8; ++i)
    {
        controls[i]->setBounds (layout.controls[i]);
        captions[i].setBounds (layout.captions[i]);
    }
}

// The scope does the binding to the slot's display value.
void OrvLFO2_Panel::tryToGetDispSrcValue() { scope.tryToGetDispSrcValue(); }
