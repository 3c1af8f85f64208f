/*
 * A root list, a scale list and a root-shift toggle, bound to "scaler_n_root", "scaler_n_scale"
 * and "scaler_n_shift", sit beside a one-octave keyboard that only displays. setPitchDisp stores
 * twelve note names and queues an async update. handleAsyncUpdate then clears the keyboard state
 * and turns on the key of each name found in rootNames, so the lit keys follow the last accepted
 * list.
 */
#include "pages/sequencer/OrvScale_NormalScalePanel.h"

#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"


const juce::StringArray& OrvScale_NormalScalePanel::scaleNames()
{
    // The attachment works on item positions, so this order has to follow the choices of
    // "scaler_n_scale": "Chromatic" is item 1 and "Octatonic h-w" is item 26.
    static const juce::StringArray names { "Chromatic",     "Major",          "Double Major",     "Double Minor",
                                           "Natural Minor", "Harmonic Minor", "Melodic Minor",    "Dorian",
                                           "Phrygian",      "Lydian",         "Mixolydian",       "Major Pentatonic",
                                           "Minor Pentatonic", "Overtone",    "Tritone",          "Wholetone",
                                           "Altered",       "Blues",          "Flamenco",         "Gipsy",
                                           "Insen",         "Iwato",          "Ryukyu",           "Ichikosucho",
                                           "Octatonic w-h", "Octatonic h-w" };
    return names;
}

const juce::StringArray& OrvScale_NormalScalePanel::rootNames()
{
    // A name's index here is its keyboard note: "C" is 0 and "B" is 11. Only these sharp spellings
    // match, so "Db" or "c" lights nothing.
    static const juce::StringArray names { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return names;
}

OrvScale_NormalScalePanel::OrvScale_NormalScalePanel()
{
    const auto panelColour = theme->colour (9);
    const auto clear = juce::Colour (0x00dddddd);

    keyboard.setScrollButtonsVisible (false);
    // Notes 0..11 only, the same indices rootNames yields, so one octave shows and no mapping is
    // needed.
    keyboard.setAvailableRange (0, 11);
    keyboard.setBlackNoteLengthProportion (0.65f);
    // Neither the keyboard nor its children take clicks, so key states change only through
    // updateMidiKeyComponent.
    keyboard.setInterceptsMouseClicks (false, false);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffe4dd43));

    // Alpha zero: hover, key labels, shadow and the scroll buttons draw nothing.
    for (int id : { (int) juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId,
                    (int) juce::MidiKeyboardComponent::textLabelColourId,
                    (int) juce::MidiKeyboardComponent::shadowColourId,
                    (int) juce::MidiKeyboardComponent::upDownButtonBackgroundColourId,
                    (int) juce::MidiKeyboardComponent::upDownButtonArrowColourId })
        keyboard.setColour (id, clear);

    addAndMakeVisible (keyboard);

    addAndMakeVisible (rootList);
    SeqSettingsStyling::styleList (rootList, *listStyle, panelColour, "Root  :  sets the root note", "Root");
    // Ids start at 1 because a ComboBox uses 0 for no selection.
    rootList.addItemList (rootNames(), 1);
    addAndMakeVisible (scaleList);
    SeqSettingsStyling::styleList (scaleList, *listStyle, panelColour, "Scale  :  sets the scale mode", "Scale");
    scaleList.addItemList (scaleNames(), 1);

    addAndMakeVisible (shiftToggle);
    shiftToggle.setLookAndFeel (&buttonStyle.get());
    shiftToggle.setButtonText ("S");
    shiftToggle.setClickingTogglesState (true);
    shiftToggle.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    shiftToggle.setTooltip ("Root Shift On/Off  :  ");
    shiftToggle.setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
    shiftToggle.setColour (juce::TextButton::buttonColourId, panelColour);
    shiftToggle.setColour (juce::TextButton::textColourOnId, theme->colour (11));
    shiftToggle.setColour (juce::TextButton::textColourOffId, theme->colour (10));
}

OrvScale_NormalScalePanel::~OrvScale_NormalScalePanel()
{
    // A queued keyboard refresh must not run once teardown has begun.
    cancelPendingUpdate();
    rootAttachment.reset();
    scaleAttachment.reset();
    shiftAttachment.reset();
    rootList.setLookAndFeel (nullptr);
    scaleList.setLookAndFeel (nullptr);
    shiftToggle.setLookAndFeel (nullptr);
}

void OrvScale_NormalScalePanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    using Attachment = juce::AudioProcessorValueTreeState;
    rootAttachment = std::make_unique<Attachment::ComboBoxAttachment> (state, "scaler_n_root", rootList);
    scaleAttachment = std::make_unique<Attachment::ComboBoxAttachment> (state, "scaler_n_scale", scaleList);
    shiftAttachment = std::make_unique<Attachment::ButtonAttachment> (state, "scaler_n_shift", shiftToggle);
    rootList.setComponentID ("scaler_n_root");
    scaleList.setComponentID ("scaler_n_scale");
    shiftToggle.setComponentID ("scaler_n_shift");
}

void OrvScale_NormalScalePanel::setPitchDisp (std::vector<juce::String>& newNames)
{
    // A list of any other size leaves the stored names and the lit keys as they were.
    if (newNames.size() != 12)
        return;

    names = newNames;
    // Several calls made before the message loop runs collapse into one refresh that uses the
    // newest names.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvScale_NormalScalePanel::handleAsyncUpdate() { updateMidiKeyComponent(); }

void OrvScale_NormalScalePanel::updateMidiKeyComponent()
{
    // Channel 1 is cleared first so keys from the previous list go dark.
    keyboardState.allNotesOff (1);

    for (const auto& name : names)
    {
        // A duplicate only turns on a key that is already on: the names C, C, D, D, E, F, F, G, G,
        // A, A, B light seven keys, C D E F G A B.
        const auto note = rootNames().indexOf (name);

        if (note >= 0)
            keyboardState.noteOn (1, note, 1.0f);
    }
}

void OrvScale_NormalScalePanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void OrvScale_NormalScalePanel::resized()
{
    const auto layout = SeqSettingsLayout::normalScale (getWidth(), getHeight());
    // The key width comes from the same layout as the bounds, so key size and keyboard area change
    // together on every resize.
    keyboard.setKeyWidth ((float) layout.keyWidth);
    keyboard.setBounds (layout.keyboard);
    rootList.setBounds (layout.rootList);
    shiftToggle.setBounds (layout.shiftToggle);
    scaleList.setBounds (layout.scaleList);
}
