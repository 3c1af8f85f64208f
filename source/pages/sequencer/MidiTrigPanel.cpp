/*
 * Builds the MIDI trigger row: a power toggle bound to "mtrig_onoff", a mode button row bound to
 * "mtrig_mode", and labels. The mode and key controls are shown only while the toggle is on. The
 * key label reads "midimap_trig" from the settings tree, which the panel listens to for its whole
 * life, so the label follows any later change. Layout comes from SeqSettingsLayout and is redone
 * only when the bounds change.
 */
#include "pages/sequencer/MidiTrigPanel.h"

#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"
#include "sequencer/OrvNoteName.h"

namespace
{
const juce::Identifier trigKeyId { "midimap_trig" };
} // namespace

MidiTrigPanel::MidiTrigPanel (juce::ValueTree settings)
    : settingsTree (settings)
{
    const auto panelColour = theme->colour (9);

    powerToggle.setName ("Midi Trigger OnOff");
    powerToggle.setTooltip ("Midi Trigger On/Off  :  switches the midi trigger on/off");
    powerToggle.setLookAndFeel (&powerStyle.get());
    powerToggle.setClickingTogglesState (true);
    powerToggle.setColour (juce::TextButton::buttonColourId, panelColour);
    powerToggle.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffdddddd));
    powerToggle.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff505050));
    powerToggle.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    addAndMakeVisible (powerToggle);
    // Runs on the toggle's state changes, so the mode and key controls follow the switch.
    powerToggle.onStateChange = [this] { applyVisibility(); };

    SeqSettingsStyling::styleLabel (sectionLabel, *labelStyle, "Midi Trig", juce::Justification::centredLeft,
                                    panelColour, juce::Colour (0xffbbbbbb));
    SeqSettingsStyling::styleLabel (modeLabel, *labelStyle, "Mode", juce::Justification::centred, panelColour, juce::Colour (0xff707070));
    SeqSettingsStyling::styleLabel (keyLabel, *labelStyle, "Trig Note: ---", juce::Justification::centred, panelColour,
                juce::Colour (0xffbbbbbb));
    addAndMakeVisible (sectionLabel);
    addAndMakeVisible (modeLabel);
    addAndMakeVisible (keyLabel);
    addAndMakeVisible (modeButtons);

    // The label is filled before listening starts, so it shows the stored key from the start.
    updateTrigNoteLabel();
    settingsTree.addListener (this);
}

MidiTrigPanel::~MidiTrigPanel()
{
    // The listener goes first, so no property change reaches a panel that is being destroyed.
    settingsTree.removeListener (this);
    powerAttachment.reset();

    // Only these four were given a look-and-feel here; modeButtons is left alone.
    for (auto* c : std::initializer_list<juce::Component*> { &powerToggle, &sectionLabel, &modeLabel, &keyLabel })
        c->setLookAndFeel (nullptr);
}

void MidiTrigPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    powerAttachment.reset();
    powerAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "mtrig_onoff",
                                                                                              powerToggle);
    modeButtons.setAttachment (state, "mtrig_mode");
    // The toggle now carries the parameter's value, so visibility is brought in line with it.
    applyVisibility();
}

void MidiTrigPanel::applyVisibility()
{
    const auto on = powerToggle.getToggleState();
    modeButtons.setVisible (on);
    modeLabel.setVisible (on);
    keyLabel.setVisible (on);
}

juce::String MidiTrigPanel::trigNoteText (const juce::var& mapValue, int octaveOffset)
{
    // A missing property gives -1; -1 and any value outside 0..127 show "---".
    const auto key = mapValue.isVoid() ? -1 : (int) mapValue;

    if (key < 0 || key > 127)
        return "Trig Note: ---";

    return "Trig Note: " + OrvNoteName::keyName (key, octaveOffset);
}

void MidiTrigPanel::updateTrigNoteLabel()
{
    // Any property change re-reads the key, whichever property changed.
    keyLabel.setText (trigNoteText (settingsTree.getProperty (trigKeyId), OrvNoteName::hostOctaveOffset (true)),
                      juce::dontSendNotification);
}

void MidiTrigPanel::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { updateTrigNoteLabel(); }

void MidiTrigPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void MidiTrigPanel::resized() { resize_guiBounds(); }

void MidiTrigPanel::resize_guiBounds()
{
    // guiBounds doubles as the layout cache.
    if (guiBounds == getLocalBounds())
        return;

    guiBounds = getLocalBounds();
    const auto layout = SeqSettingsLayout::trigPanel (getWidth(), getHeight());
    powerToggle.setBounds (layout.toggle);
    sectionLabel.setBounds (layout.sectionLabel);
    modeLabel.setBounds (layout.modeLabel);
    keyLabel.setBounds (layout.keyLabel);
    modeButtons.setBounds (layout.modeButtons);
}
