/*
 * A 25-key keyboard whose first key comes from "midimap_tp" in the settings tree. One key is lit
 * at the base key plus the value of the hidden slider, which is bound to "transp_tp". A click
 * takes effect when the key is released: handleNoteOn stores the key and queues an async update,
 * the timer queues one on every tick, and handleAsyncUpdate acts only once that key is off,
 * relighting it and setting the slider. Any settings tree property change rebuilds the range and
 * labels.
 */
#include "pages/sequencer/OrvTransposer.h"

#include "pages/OrvUndoStep.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"
#include "sequencer/OrvNoteName.h"

namespace
{
// The first tick comes 200 ms after construction; after any slider change the timer runs every 50
// ms.
constexpr int firstPollMs = 200, pollMs = 50;
constexpr int defaultBaseKey = 60;
const juce::Identifier baseKeyId { "midimap_tp" };

bool isKey (int key) noexcept { return key >= 0 && key <= 127; }
} // namespace

OrvTransposer::OrvTransposer (juce::Value& transposerNote, juce::ValueTree settings)
    : settingsTree (settings)
{
    transposeNote.referTo (transposerNote);
    settingsTree.addListener (this);
    const auto panelColour = theme->colour (9);
    const auto toggleColour = juce::Colour (0xfff2d58a);

    addAndMakeVisible (midiTpToggle);
    midiTpToggle.setLookAndFeel (&toggleStyle.get());
    midiTpToggle.setButtonText ("MidiTP");
    midiTpToggle.setColour (juce::ToggleButton::textColourId, toggleColour);
    midiTpToggle.setColour (juce::ToggleButton::tickColourId, toggleColour.brighter (0.3f));
    midiTpToggle.setColour (juce::ToggleButton::tickDisabledColourId, toggleColour);
    midiTpToggle.setTooltip ("Midi In > Transpose On/Off  :  if this is active, transpose can be controlled by midi "
                             "note input (C3 ~ C5)");

    addAndMakeVisible (title);
    SeqSettingsStyling::styleLabel (title, *labelStyle, "Transposer", juce::Justification::centredLeft,
                                    juce::Colour (0x00000000), juce::Colour (0xffbbbbbb));

    addAndMakeVisible (orderList);
    SeqSettingsStyling::styleList (orderList, *listStyle, panelColour,
                                   "Transpose Pre/Post  :  sets the process order of the transposer and the note scaler",
                                   "ScaleTpOrder");
    orderList.addItem ("TP > Scale", 1);
    orderList.addItem ("Scale > TP", 2);

    keyboardState.addListener (this);
    keyboard.setScrollButtonsVisible (false);
    keyboard.setBlackNoteLengthProportion (0.65f);
    // The keyboard takes clicks itself; its children don't.
    keyboard.setInterceptsMouseClicks (true, false);
    keyboard.setColour (juce::MidiKeyboardComponent::whiteNoteColourId, juce::Colour (0xffdddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::blackNoteColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keySeparatorLineColourId, juce::Colour (0xff040404));
    keyboard.setColour (juce::MidiKeyboardComponent::keyDownOverlayColourId, juce::Colour (0xffe4dd43));
    keyboard.setColour (juce::MidiKeyboardComponent::mouseOverKeyOverlayColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::textLabelColourId, juce::Colour (0x00101010));
    keyboard.setColour (juce::MidiKeyboardComponent::shadowColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonBackgroundColourId, juce::Colour (0x00dddddd));
    keyboard.setColour (juce::MidiKeyboardComponent::upDownButtonArrowColourId, juce::Colour (0x00dddddd));
    addAndMakeVisible (keyboard);

    addAndMakeVisible (scaleLabel);
    scaleLabel.setLookAndFeel (&scaleLabelStyle.get());
    scaleLabel.setEditable (false);
    scaleLabel.setColour (juce::Label::backgroundColourId, panelColour);
    scaleLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));

    hiddenSlider.setName ("Transp");
    hiddenSlider.setSliderStyle (juce::Slider::LinearHorizontal);
    hiddenSlider.setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    hiddenSlider.onValueChange = [this] { hiddenSliderChanged(); };

    for (auto& label : noteLabels)
    {
        addAndMakeVisible (label);
        SeqSettingsStyling::styleLabel (label, *labelStyle, "C", juce::Justification::centred,
                                        juce::Colour (0x00000000), juce::Colour (0xff101010));
        // The names sit on the keys; a click on one plays its key.
        label.setInterceptsMouseClicks (false, false);
    }

    // Nothing stops the timer before the destructor, so release checks keep being queued for as
    // long as the panel lives.
    startTimer (firstPollMs);
    // Before setAttachments the slider is unbound, so this lights the base key plus the slider's
    // unbound value.
    updateTrigNoteDisp();
}

OrvTransposer::~OrvTransposer()
{
    cancelPendingUpdate();
    stopTimer();
    midiTpAttachment.reset();
    transposeAttachment.reset();
    orderAttachment.reset();
    keyboardState.removeListener (this);
    settingsTree.removeListener (this);

    for (auto* c : std::initializer_list<juce::Component*> { &midiTpToggle, &title, &scaleLabel, &orderList,
                                                             &noteLabels[0], &noteLabels[1], &noteLabels[2] })
        c->setLookAndFeel (nullptr);
}

int OrvTransposer::getBaseKey() const
{
    if (! settingsTree.hasProperty (baseKeyId))
        return defaultBaseKey;

    const auto base = (int) settingsTree.getProperty (baseKeyId);
    // Both ends must be MIDI keys. A base of 103 ends at 127 and is kept. A base of 110 would end
    // at 134 and gives 60, and so does a negative base.
    return isKey (base) && isKey (base + numKeys - 1) ? base : defaultBaseKey;
}

void OrvTransposer::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    boundState = &state;
    midiTpAttachment.reset();
    // Each binding is reset before it is made again, so calling this twice leaves one attachment
    // per control.
    midiTpAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (state, "transp_miditp",
                                                                                               midiTpToggle);
    transposeAttachment.reset();
    transposeAttachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (state, "transp_tp",
                                                                                                 hiddenSlider);
    orderAttachment.reset();
    orderAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (state, "transp_order",
                                                                                               orderList);
    // The slider now holds the parameter's value: with a base of 48 and a value of 12, key 60 is
    // lit.
    lightKey (getBaseKey() + (int) hiddenSlider.getValue());
}

void OrvTransposer::lightKey (int key)
{
    // A key outside 0..127 changes nothing, not even litNote.
    if (! isKey (key))
        return;

    litNote = key;
    // Only one key is ever lit. The noteOn also reaches handleNoteOn, whose queued check returns
    // at once because the key is on.
    keyboardState.allNotesOff (1);
    keyboardState.noteOn (1, key, 1.0f);
}

void OrvTransposer::updateTrigNoteDisp()
{
    const auto base = getBaseKey();
    // The range runs from base to base + 24, which is 60..84 by default.
    keyboard.setAvailableRange (base, base + numKeys - 1);
    const auto offset = OrvNoteName::hostOctaveOffset();

    for (size_t i = 0; i < noteLabels.size(); ++i)
        noteLabels[i].setText (OrvNoteName::keyName (base + 12 * (int) i, offset), juce::dontSendNotification);

    // The base may have moved, so the lit key is worked out again.
    sliderValueChanged (&hiddenSlider);
}

void OrvTransposer::sliderValueChanged (juce::Slider*) { lightKey (getBaseKey() + (int) hiddenSlider.getValue()); }

void OrvTransposer::hiddenSliderChanged()
{
    const auto key = getBaseKey() + (int) hiddenSlider.getValue();

    // Skipping an unchanged key avoids another allNotesOff and noteOn round through handleNoteOn.
    if (key != litNote)
        lightKey (key);

    startTimer (pollMs);
}

void OrvTransposer::handleNoteOn (juce::MidiKeyboardState*, int, int midiNoteNumber, float)
{
    // This is the mouse's key or lightKey's own; either way, the check waits for it to be
    // released.
    litNote = midiNoteNumber;
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

void OrvTransposer::handleAsyncUpdate()
{
    // While the key is still held nothing happens; the first update after the mouse lets go, often
    // the timer's, goes on. Clicking the lit key works too, because its release turns it off.
    if (! isKey (litNote) || keyboardState.isNoteOn (1, litNote))
        return;

    const auto pressed = litNote;
    lightKey (pressed);
    const auto transpose = pressed - getBaseKey();

    // If unbound, or if the value is unchanged, the slider is set without an undo step. The
    // synchronous notification runs hiddenSliderChanged, which finds the key already lit.
    if (boundState == nullptr || transpose == (int) hiddenSlider.getValue())
    {
        hiddenSlider.setValue (transpose, juce::sendNotificationSync);
        return;
    }

    // The released key is one click, one undo step.
    OrvUndoStep::begin (*boundState);
    hiddenSlider.setValue (transpose, juce::sendNotificationSync);
    OrvUndoStep::flush (*boundState);
}

void OrvTransposer::timerCallback()
{
    // Each tick only queues the release check; the work runs in handleAsyncUpdate.
    cancelPendingUpdate();
    triggerAsyncUpdate();
}

// Any property of the tree triggers this, not only "midimap_tp".
void OrvTransposer::valueTreePropertyChanged (juce::ValueTree&, const juce::Identifier&) { updateTrigNoteDisp(); }

void OrvTransposer::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void OrvTransposer::resized()
{
    resize_guiBounds();
}

void OrvTransposer::resize_guiBounds()
{
    const auto layout = SeqSettingsLayout::transposer (getWidth(), getHeight());
    midiTpToggle.setBounds (layout.toggle);
    title.setBounds (layout.title);
    // Key width and keyboard bounds come from the same layout for the panel's size.
    keyboard.setKeyWidth ((float) layout.keyWidth);
    keyboard.setBounds (layout.keyboard);
    scaleLabel.setBounds (layout.scaleLabel);
    orderList.setBounds (layout.orderList);

    for (size_t i = 0; i < noteLabels.size(); ++i)
        noteLabels[i].setBounds (layout.noteLabels[i]);
}
