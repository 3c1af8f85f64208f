/*
 * Builds three labels, the octave row, a rotary swing slider, a 16-entry MIDI channel list and two
 * lock buttons in the constructor, then binds them in setAttachments once the parameter state
 * exists. Octave and swing follow their parameters through attachments. The channel list and the
 * locks write straight to the parameter base through channelChanged and lockClicked, and both do
 * nothing while OrvEditorHub::findHub returns null. Child bounds come from
 * SeqSettingsLayout::octSwing and are recomputed only when the local bounds differ from the stored
 * guiBounds.
 */
#include "pages/sequencer/VuvEDO2_OctSwingPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"
#include "params/OrvParamBase.h"

VuvEDO2_OctSwingPanel::VuvEDO2_OctSwingPanel()
{
    const auto panelColour = theme->colour (9);
    const juce::StringArray labelTexts { "Octave", "Swing", "Midi CH" };

    for (size_t i = 0; i < labels.size(); ++i)
    {
        addAndMakeVisible (labels[i]);
        // Label i takes text i, so the three labels read, in order, "Octave", "Swing" and "Midi
        // CH".
        SeqSettingsStyling::styleLabel (labels[i], *labelStyle, labelTexts[(int) i], juce::Justification::centred,
                                        panelColour, juce::Colour (0xff707070));
    }

    addAndMakeVisible (octaveRow);
    addAndMakeVisible (swing);
    swing.setLookAndFeel (&swingStyle.get());
    swing.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    swing.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    // The arc runs from 1.3π to 2.7π, a sweep of 1.4π (252 degrees) centred on 2π, which is
    // straight up; true stops a drag at either end instead of wrapping round.
    swing.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi, true);
    swing.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    // This 0 to 1 range in steps of 0.01 holds only until setAttachments binds the slider, because
    // the parameter attachment sets the slider's range from the parameter.
    swing.setRange (0.0, 1.0, 0.01);
    swing.setColour (juce::Slider::backgroundColourId, panelColour);
    swing.setColour (juce::Slider::trackColourId, panelColour);
    swing.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xff505050));
    swing.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffdddddd));
    swing.setName ("Swing");
    swing.setTooltip ("Swing  :  sets the swing amount (-100 ~ +100%)");

    addAndMakeVisible (channelList);
    SeqSettingsStyling::styleList (channelList, *listStyle, panelColour, "Midi CH  :  sets the output midi channel",
                                   "Midi Ch");
    channelList.addListener (this);

    // Item IDs equal the channel numbers 1 to 16, so item index i stands for channel i + 1;
    // channelChanged and setAttachments both rely on that offset.
    for (int channel = 1; channel <= 16; ++channel)
        channelList.addItem (juce::String (channel), channel);

    // A selection made with an async notification reaches channelChanged later, on the message
    // loop, not inside the call that selected it.
    channelList.onChange = [this] { channelChanged(); };

    for (int i = 0; i < (int) locks.size(); ++i)
    {
        auto& lock = locks[(size_t) i];
        addAndMakeVisible (lock);
        lock.setButtonText ("Lock");
        lock.setLookAndFeel (&lockStyle.get());
        lock.setClickingTogglesState (true);
        lock.setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
        lock.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
        lock.setColour (juce::TextButton::buttonColourId, panelColour);
        lock.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff585858));
        // The captured index lets one handler serve both buttons: 0 is the octave lock and 1 is
        // the swing lock.
        lock.onClick = [this, i] { lockClicked (i); };
    }

    locks[0].setTooltip ("Octave Lock :  if lock is active, octave value will be fixed, when new preset is loaded");
    locks[1].setTooltip ("Swing Lock :  if lock is active, swing value will be fixed, when new preset is loaded");
}

VuvEDO2_OctSwingPanel::~VuvEDO2_OctSwingPanel()
{
    // The attachment is dropped first, so it stops listening to the slider and the parameter while
    // both still exist.
    swingAttachment.reset();
    channelList.removeListener (this);

    // Each child gives up its shared style before the panel's handles to those styles are
    // released, so no child still points at a freed look-and-feel.
    for (auto& label : labels)
        label.setLookAndFeel (nullptr);

    swing.setLookAndFeel (nullptr);
    channelList.setLookAndFeel (nullptr);

    for (auto& lock : locks)
        lock.setLookAndFeel (nullptr);
}

void VuvEDO2_OctSwingPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    octaveRow.setAttachment (state, "global_oct");
    // Resetting first means a second call detaches the old binding before the new one attaches to
    // the same slider.
    swingAttachment.reset();
    swingAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "global_swg", swing);

    // The stored channel is a 0-based item index: a missing "uistate" child or a missing "midich"
    // property gives 0, which is channel 1, and a stored 20 is clamped to 15, which is channel 16.
    const auto uiState = state.state.getChildWithName ("uistate").createCopy();
    const auto storedChannel = uiState.hasProperty ("midich") ? (int) uiState.getProperty ("midich") : 0;
    channelList.setSelectedItemIndex (juce::jlimit (0, 15, storedChannel), juce::sendNotificationAsync);

    // These names line up with locks: index 0 is the octave lock and index 1 the swing lock.
    const std::array<juce::Identifier, 2> lockNames { "octlock", "swinglock" };

    for (size_t i = 0; i < locks.size(); ++i)
        if (uiState.hasProperty (lockNames[i]))
            locks[i].setToggleState ((int) uiState.getProperty (lockNames[i]) == 1, juce::dontSendNotification);
}

void VuvEDO2_OctSwingPanel::channelChanged()
{
    const auto index = channelList.getSelectedItemIndex();

    // When nothing is selected the index is -1, and nothing is sent.
    if (index < 0)
        return;

    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->getParamBase().setMidiCh (juce::jlimit (1, 16, index + 1));
}

void VuvEDO2_OctSwingPanel::lockClicked (int which)
{
    auto* hub = OrvEditorHub::findHub (*this);

    if (hub == nullptr)
        return;

    // The button toggles itself before onClick runs, so this reads the state after the click.
    const auto on = locks[(size_t) which].getToggleState();

    // Any index other than 0 is treated as the swing lock.
    if (which == 0)
        hub->getParamBase().setOctLockState (on);
    else
        hub->getParamBase().setSwgLockState (on);
}

void VuvEDO2_OctSwingPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void VuvEDO2_OctSwingPanel::resized() { resize_guiBounds(); }

void VuvEDO2_OctSwingPanel::resize_guiBounds()
{
    // A resize to the same bounds skips the layout work.
    if (guiBounds == getLocalBounds())
        return;

    guiBounds = getLocalBounds();
    const auto layout = SeqSettingsLayout::octSwing (getWidth(), getHeight());

    for (size_t i = 0; i < labels.size(); ++i)
        labels[i].setBounds (layout.labels[i]);

    octaveRow.setBounds (layout.octaveRow);
    swing.setBounds (layout.swing);
    channelList.setBounds (layout.channel);

    for (size_t i = 0; i < locks.size(); ++i)
        locks[i].setBounds (layout.locks[i]);
}
