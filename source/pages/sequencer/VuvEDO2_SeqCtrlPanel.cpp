/*
 * Builds the settings column: a title, two buttons, five section panels in framed areas, and a
 * recorder panel that shares the last frame with the randomise ranges and starts hidden.
 * resize_guiBounds gets the title, frame and button areas from SeqSettingsLayout and redraws the
 * frame outlines; resized then places each section one pixel inside its frame. The "Rec Panel"
 * toggle switches the last frame and stores the choice in the setting state, and a call made a
 * fixed delay after construction reads that choice back.
 */
#include "pages/sequencer/VuvEDO2_SeqCtrlPanel.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"
#include "params/PluginSettingState.h"

namespace
{
// Both buttons share this styling. It sets a style pointer, which the destructor clears again.
void styleButton (juce::TextButton& button, juce::LookAndFeel& style, const juce::String& text)
{
    button.setLookAndFeel (&style);
    button.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff303030));
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xffcccccc));
    button.setColour (juce::TextButton::textColourOffId, juce::Colour (0xffa9a9a9));
    button.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff202020));
    button.setButtonText (text);
}
} // namespace

VuvEDO2_SeqCtrlPanel::VuvEDO2_SeqCtrlPanel (juce::Value& transposerNote, juce::ValueTree settings,
                                            MidiRecData& recData)
    : transposer (transposerNote, settings)
    , trigPanel (settings)
    , recorderPanel (recData)
{
    addAndMakeVisible (frames);
    frames.toBack();
    frames.setFill (juce::Colour (0xff595959));

    addAndMakeVisible (title);
    SeqSettingsStyling::styleLabel (title, *labelStyle, "SETTING", juce::Justification::centred,
                                    juce::Colour (0xff303030), juce::Colour (0xffbbbbbb));

    addAndMakeVisible (midiMapButton);
    styleButton (midiMapButton, *buttonStyle, "Midi Input Map");
    midiMapButton.setTooltip ("Midi Input Map: Opens the midi input mapping panel");
    midiMapButton.onClick = [this]
    {
        // Without a hub the click does nothing.
        if (auto* hub = OrvEditorHub::findHub (*this))
            hub->openMidiMapWndw();
    };

    addAndMakeVisible (recPanelToggle);
    styleButton (recPanelToggle, *buttonStyle, "Rec Panel");
    recPanelToggle.setTooltip ("Rec Panel  :  shows the midi recorder in place of the randomize ranges");
    // The button toggles itself, so recPanelToggled reads the state after the click.
    recPanelToggle.setClickingTogglesState (true);
    recPanelToggle.onClick = [this] { recPanelToggled(); };

    for (auto* section : std::initializer_list<juce::Component*> { &scalePanel, &octSwingPanel, &transposer,
                                                                   &trigPanel, &rndRangePanel })
        addAndMakeVisible (section);

    // Added hidden, so only the randomise ranges show until the toggle or the restore picks the
    // recorder.
    addChildComponent (recorderPanel);

    // The SafePointer turns the delayed call into a no-op if the column is destroyed within the
    // delay.
    juce::Timer::callAfterDelay (recorderRestoreDelayMs,
                                 [safeThis = juce::Component::SafePointer<VuvEDO2_SeqCtrlPanel> (this)]
                                 {
                                     if (safeThis != nullptr)
                                         safeThis->restoreRecorderChoice();
                                 });
}

VuvEDO2_SeqCtrlPanel::~VuvEDO2_SeqCtrlPanel()
{
    // The style handles are declared before these components, so they outlive them; clearing the
    // pointers here keeps no component pointing at a style once it is released.
    title.setLookAndFeel (nullptr);
    midiMapButton.setLookAndFeel (nullptr);
    recPanelToggle.setLookAndFeel (nullptr);
}

void VuvEDO2_SeqCtrlPanel::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    scalePanel.setAttachments (state);
    octSwingPanel.setAttachments (state);
    transposer.setAttachments (state);
    trigPanel.setAttachments (state);
    rndRangePanel.setAttachments (state);
    recorderPanel.setAttachment (state);
}

void VuvEDO2_SeqCtrlPanel::setPitchDisp (std::vector<juce::String>& names) { scalePanel.setPitchDisp (names); }

void VuvEDO2_SeqCtrlPanel::showLastFrame (bool recorder)
{
    // Exactly one of the two panels in the last frame is visible after this call.
    recorderPanel.setVisible (recorder);
    rndRangePanel.setVisible (! recorder);
}

void VuvEDO2_SeqCtrlPanel::recPanelToggled()
{
    const auto on = recPanelToggle.getToggleState();
    showLastFrame (on);

    // The frame switches even without a hub; only storing the choice needs one.
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->getSettingState().setRecorderPanelState (on);
}

// Sets the remembered choice rather than toggling towards it, so a click made in the meantime is not undone.
void VuvEDO2_SeqCtrlPanel::restoreRecorderChoice()
{
    auto* hub = OrvEditorHub::findHub (*this);

    if (hub == nullptr)
        return;

    // Without a hub, the toggle and the frame keep whatever they already show.
    const auto shown = hub->getSettingState().getRecorderPanelState();
    recPanelToggle.setToggleState (shown, juce::dontSendNotification);
    showLastFrame (shown);
}

void VuvEDO2_SeqCtrlPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void VuvEDO2_SeqCtrlPanel::resize_guiBounds()
{
    const auto layout = SeqSettingsLayout::settingsColumn (getWidth(), getHeight());
    // These areas are kept for resized, which places the title and the sections from them.
    titleArea = layout.title;
    frameAreas = layout.frames;
    midiMapButton.setBounds (layout.midiMapButton);
    recPanelToggle.setBounds (layout.recPanelToggle);
    updateDrawable();
}

void VuvEDO2_SeqCtrlPanel::updateDrawable()
{
    juce::Path outlines;

    for (const auto& frame : frameAreas)
        outlines.addRectangle ((float) frame.getX() + 0.5f, (float) frame.getY() + 0.5f,
                               (float) frame.getWidth() - 1.0f, (float) frame.getHeight() - 1.0f);

    juce::Path stroked;
    // The outline is turned into a filled shape because the drawable fills its path.
    juce::PathStrokeType (1.0f, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
        .createStrokedPath (stroked, outlines);
    frames.setFill (juce::Colour (0xff595959));
    frames.setPath (stroked);
}

void VuvEDO2_SeqCtrlPanel::resized()
{
    resize_guiBounds();
    title.setBounds (titleArea);

    const auto inner = [] (juce::Rectangle<int> frame)
    {
        // Children sit one pixel inside their frame, clear of the outline; jmax keeps a frame
        // narrower than 2 px from giving a negative size.
        return juce::Rectangle<int> (frame.getX() + 1, frame.getY() + 1, juce::jmax (0, frame.getWidth() - 2),
                                     juce::jmax (0, frame.getHeight() - 2));
    };

    scalePanel.setBounds (inner (frameAreas[0]));
    octSwingPanel.setBounds (inner (frameAreas[1]));
    transposer.setBounds (inner (frameAreas[2]));
    trigPanel.setBounds (inner (frameAreas[3]));
    // Both panels get the same frame; showLastFrame decides which of them is visible.
    rndRangePanel.setBounds (inner (frameAreas[4]));
    recorderPanel.setBounds (inner (frameAreas[4]));
}
