/*
 * Lays out the scale section: a title, a mode choice row, a lock toggle, and two sub-panels of
 * which only one is shown. Mode index 0 shows the normal scale panel and any other index shows the
 * custom one. `resized` decides which panel to show, and it runs on every change of the mode's
 * value as well as from a timer that compares the row's current index with the last mode laid out.
 * The lock's state is read from the state tree's `uistate` child when attached, and written
 * through the hub's parameter base on each click.
 */
#include "pages/sequencer/OrvScalePanelMain.h"

#include "editor/OrvEditorHub.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/SeqSettingsStyling.h"
#include "params/OrvParamBase.h"

namespace
{
constexpr int modePollMs = 300;
}

OrvScalePanelMain::OrvScalePanelMain()
{
    addAndMakeVisible (modeRow);
    // Sharing the hidden slider's `Value` makes every mode change call `valueChanged`, and so
    // `resized`.
    modeValue.referTo (modeRow.getHiddenSlider().getValueObject());
    modeValue.addListener (this);

    normalPanel = std::make_unique<OrvScale_NormalScalePanel>();
    addAndMakeVisible (*normalPanel);
    customPanel = std::make_unique<OrvScale_CustomScalePanel>();
    addAndMakeVisible (*customPanel);

    addAndMakeVisible (lock);
    lock.setButtonText ("Lock");
    lock.setLookAndFeel (&lockStyle.get());
    lock.setClickingTogglesState (true);
    lock.setTooltip ("Scale Lock  :  if lock is active, scale setting will not affected by preset changes");
    lock.setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
    lock.setColour (juce::TextButton::textColourOnId, juce::Colour (0xffdddddd));
    lock.setColour (juce::TextButton::buttonColourId, theme->colour (9));
    lock.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff585858));
    lock.setComponentID ("scalelock");
    lock.onClick = [this] { lockClicked(); };

    // The section titles of the column all show their text.
    addAndMakeVisible (title);
    SeqSettingsStyling::styleLabel (title, *titleStyle, "Scaler", juce::Justification::centred, theme->colour (9),
                                    juce::Colour (0xff999999));

    // The row updates its current index asynchronously, so a relayout from `valueChanged` may
    // still see the old mode. The poll catches that within 300 ms.
    startTimer (modePollMs);
}

OrvScalePanelMain::~OrvScalePanelMain()
{
    // Pending updates, the timer and the value listener are stopped before the members they use go
    // away.
    cancelPendingUpdate();
    stopTimer();
    modeValue.removeListener (this);
    lock.setLookAndFeel (nullptr);
    title.setLookAndFeel (nullptr);
}

void OrvScalePanelMain::setAttachments (juce::AudioProcessorValueTreeState& state)
{
    normalPanel->setAttachments (state);
    customPanel->setAttachments (state);
    modeRow.setAttachment (state, "scaler_mode");

    const auto stored = state.state.getChildWithName ("uistate").getProperty ("scalelock").toString();
    // The lock is lit when the stored property parses above zero. `dontSendNotification` keeps
    // this from running `lockClicked` and writing the value back.
    lock.setToggleState (stored.getFloatValue() > 0.0f, juce::dontSendNotification);
}

void OrvScalePanelMain::lockClicked()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->getParamBase().setScaleLockState (lock.getToggleState());
}

void OrvScalePanelMain::setPitchDisp (std::vector<juce::String>& names)
{
    // Pitch names go only to the normal panel, and only while it is the one shown.
    if (modeRow.getCurrentIndex() == 0)
        normalPanel->setPitchDisp (names);
}

void OrvScalePanelMain::valueChanged (juce::Value&) { resized(); }

void OrvScalePanelMain::timerCallback()
{
    // The layout is redone only when the mode has moved since the last poll's layout.
    if (modeRow.getCurrentIndex() == lastLaidOutMode)
        return;

    lastLaidOutMode = modeRow.getCurrentIndex();
    resized();
}

void OrvScalePanelMain::paint (juce::Graphics& g) { g.fillAll (theme->colour (9)); }

void OrvScalePanelMain::resize_guiBounds() { guiBounds = getLocalBounds(); }

void OrvScalePanelMain::resized()
{
    resize_guiBounds();
    const auto layout = SeqSettingsLayout::scaleSection (getWidth(), getHeight());
    title.setBounds (layout.title);
    modeRow.setBounds (layout.modeRow);
    lock.setBounds (layout.lock);

    // Both panels get their bounds every time, so switching modes shows a panel already sized.
    // Only the panel for the current mode is visible and enabled.
    const auto normal = modeRow.getCurrentIndex() == 0;
    normalPanel->setVisible (normal);
    normalPanel->setEnabled (normal);
    normalPanel->setBounds (layout.subPanel);
    customPanel->setVisible (! normal);
    customPanel->setEnabled (! normal);
    customPanel->setBounds (layout.customPanel);
}
