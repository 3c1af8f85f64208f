/*
 * Arms the recorder and shows its result. A click writes the toggle into model.recArmed and starts
 * a 300 ms poll. Once the model clears recArmed, the poll stops, the button is switched off and
 * the drag icon shows if model.recDone is set. Separately, recState shares the model's recState,
 * and each change is coalesced into one async update that shows or hides the button. The knob is
 * bound to "record_leng" by setAttachment.
 */
#include "pages/sequencer/OrvSeqCol2_RecorderPanel.h"

#include "pages/sequencer/SeqSettingsLayout.h"
#include "sequencer/MidiRecData.h"

namespace
{
constexpr int disarmPollMs = 300;
}

OrvSeqCol2_RecorderPanel::OrvSeqCol2_RecorderPanel (MidiRecData& recModel)
    : model (recModel)
{
    const auto panelColour = theme->colour (9);

    // Added hidden; only timerCallback shows it, and handleAsyncUpdate can hide it again.
    addChildComponent (dragIcon);

    label.setText ("Record Length", juce::dontSendNotification);
    label.setLookAndFeel (&labelStyle.get());
    label.setJustificationType (juce::Justification::centred);
    label.setColour (juce::Label::backgroundColourId, panelColour);
    label.setColour (juce::Label::textColourId, juce::Colour (0xfffdede4).withAlpha (0.5f));
    label.getProperties().set ("fontsize", 0.99);
    label.getProperties().set ("fontface", "Regular");
    addAndMakeVisible (label);

    recButton.setLookAndFeel (&recButtonStyle.get());
    recButton.setClickingTogglesState (true);
    recButton.setColour (juce::TextButton::buttonColourId, panelColour);
    recButton.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffe95464));
    recButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xfffdede4).withAlpha (0.3f));
    recButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffe95464));
    recButton.setTooltip ("1: Press host sequencer stop button, 2: Sets the recording length, 3: Turn on this button, "
                          "4: Press the host play button");
    recButton.onClick = [this] { recButtonClicked(); };
    addAndMakeVisible (recButton);

    knob.setName ("RecLeng");
    knob.setLookAndFeel (&knobStyle.get());
    knob.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The arc runs from 1.3π to 2.7π, so it is 1.4π wide and centred on 2π, the top of the knob.
    knob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    knob.setColour (juce::Slider::backgroundColourId, panelColour);
    knob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffa0a0a0));
    knob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff909090));
    addAndMakeVisible (knob);

    // After referTo, writes to model.recState reach valueChanged through this listener.
    recState.referTo (model.recState);
    recState.addListener (this);
}

OrvSeqCol2_RecorderPanel::~OrvSeqCol2_RecorderPanel()
{
    // The timer and any queued update are stopped before anything they touch is released.
    stopTimer();
    cancelPendingUpdate();
    recState.removeListener (this);
    lengthAttachment.reset();
    label.setLookAndFeel (nullptr);
    recButton.setLookAndFeel (nullptr);
    knob.setLookAndFeel (nullptr);
}

void OrvSeqCol2_RecorderPanel::setAttachment (juce::AudioProcessorValueTreeState& state)
{
    // The old binding goes first so the knob is never driven by two attachments.
    lengthAttachment.reset();
    lengthAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "record_leng", knob);
    knob.setBoundState (&state);
    knob.textFromValueFunction = [] (double value) { return RecLengKnob::lengthText (value); };
    knob.repaint();
}

void OrvSeqCol2_RecorderPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void OrvSeqCol2_RecorderPanel::resized() { resize_guiBounds(); }

void OrvSeqCol2_RecorderPanel::resize_guiBounds()
{
    const auto layout = SeqSettingsLayout::recorderPanel (getWidth(), getHeight());
    recButton.setBounds (layout.recButton);
    label.setBounds (layout.label);
    knob.setBounds (layout.knob);
    dragIcon.setBounds (layout.dragIcon);
}

void OrvSeqCol2_RecorderPanel::recButtonClicked()
{
    // Turning the toggle off also writes false, so the next poll finds recArmed clear and ends.
    model.recArmed = recButton.getToggleState();
    startTimer (disarmPollMs);
}

void OrvSeqCol2_RecorderPanel::timerCallback()
{
    if (model.recArmed.load())
        return;

    stopTimer();

    // No notification, so onClick does not run recButtonClicked again and restart the poll.
    if (recButton.getToggleState())
        recButton.setToggleState (false, juce::dontSendNotification);

    dragIcon.setVisible (model.recDone.load());
}

void OrvSeqCol2_RecorderPanel::valueChanged (juce::Value&)
{
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvSeqCol2_RecorderPanel::handleAsyncUpdate()
{
    // A recState of 1 means running. When not running, the button shows. When running with the
    // button on, the old take's icon is hidden. When running with the button off, the button is
    // hidden, so arming can't start mid-run.
    const auto running = (int) recState.getValue() == 1;

    if (! running)
        recButton.setVisible (true);
    else if (recButton.getToggleState())
        dragIcon.setVisible (false);
    else
        recButton.setVisible (false);
}
