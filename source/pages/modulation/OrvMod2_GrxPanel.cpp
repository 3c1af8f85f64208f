/*
 * One modulator slot's envelope page: the drawing field, the edit buttons, the preset bar, and the
 * loop speed as either a free-rate knob or a synced note value, both attached to the slot's
 * parameters. The drawing moves between the field and the slot's shared point tree.
 * getValueTreeState publishes the field's tree to the slot under the slot's lock, and
 * updateEnvDisp copies it back out under the same lock. The slot data is reached through the
 * editor hub, found once the page is in a hierarchy; until then a reload waits in reloadPending.
 * Preset messages and folder settings also go through the hub.
 */
#include "pages/modulation/OrvMod2_GrxPanel.h"

#include "editor/OrvEditorHub.h"
#include "editor/OrvPopupRepaint.h"
#include "params/PluginSettingState.h"

namespace
{
// Item ids are positions counted from 1: id 1 is "1/64", and id 13, LoopSpeed's default, is "1/4".
// The order therefore fixes what the stored ids mean.
const char* const loopSpeedItems[] = { "1/64", "1/32T", "1/64D", "1/32", "1/16T", "1/32D", "1/16",
                                       "1/8T", "1/16D", "1/8",   "1/4T", "1/8D",  "1/4",   "1/2T",
                                       "1/4D", "1/2",   "1/1T",  "1/2D", "1/1",   "2/1T",  "1/1D",
                                       "2/1",  "4/1T",  "2/1D",  "4/1",  "8/1",   "16/1",  "32/1" };

const juce::Colour buttonColour (0xffdddddd);
const juce::Colour darkText (0xff080808);

// Slots count from 0 and names from 1: slot 0 with "frate" gives "mod1_gradix_frate".
juce::String paramId (int slot, const char* suffix) { return "mod" + juce::String (slot + 1) + "_gradix_" + suffix; }
}

OrvMod2_GrxPanel::OrvMod2_GrxPanel (juce::ValueTree& pointTree, int slot)
    : slotPointTree (pointTree)
{
    slotIndex = slot;

    // A slot outside 0..3 keeps the base class's baseColor.
    if (juce::isPositiveAndBelow (slot, OrvMod2_ColorTheme::numSlots))
        baseColor = colorTheme->slotColour (slot);

    addAndMakeVisible (envPanel);
    envPanel.setBaseColor (baseColor);

    struct EditButton
    {
        juce::TextButton& button;
        const char* id;
        int edges;
        bool repeats;
    };

    const EditButton setups[] = {
        { rndButton, "rnd", juce::Button::ConnectedOnRight, false },
        { rstButton, "rst", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, false },
        { leftButton, "left", juce::Button::ConnectedOnLeft | juce::Button::ConnectedOnRight, true },
        { rightButton, "right", juce::Button::ConnectedOnLeft, true },
    };

    for (const auto& setup : setups)
    {
        auto& button = setup.button;
        button.setComponentID (setup.id);
        button.setName ("RndRstArrow");
        button.setLookAndFeel (&*presetButtonStyle);
        button.setConnectedEdges (setup.edges);
        button.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        button.setColour (juce::TextButton::buttonColourId, buttonColour);
        button.setColour (juce::TextButton::buttonOnColourId, buttonColour);
        button.setColour (juce::TextButton::textColourOffId, buttonColour);
        button.setColour (juce::TextButton::textColourOnId, darkText);

        // The arrow buttons repeat while held, so a shift keeps running as long as the button is
        // pressed.
        if (setup.repeats)
            button.setRepeatSpeed (shiftRepeatDelayMs, shiftRepeatIntervalMs);

        button.addListener (this);
        addAndMakeVisible (button);
    }

    addAndMakeVisible (presetPanel);
    // presetName is shared with the bar, which shows it, and with the field.
    presetPanel.setPresetNameSource (presetName);
    presetPanel.addButtonListener (*this);
    envPanel.getField().addPresetNameSource (presetName);

    loopSpeedBox.setName ("Loop Speed");
    loopSpeedBox.setLookAndFeel (&*flatMenuStyle);

    // Ids start at 1 because 0 is the ComboBox's "nothing selected".
    for (int i = 0; i < (int) std::size (loopSpeedItems); ++i)
        loopSpeedBox.addItem (loopSpeedItems[i], i + 1);

    loopSpeedBox.setEditableText (false);
    loopSpeedBox.setJustificationType (juce::Justification::centredLeft);
    loopSpeedBox.setScrollWheelEnabled (true);
    loopSpeedBox.setColour (juce::ComboBox::backgroundColourId, juce::Colour (0x00202020));
    loopSpeedBox.setColour (juce::ComboBox::textColourId, buttonColour);
    loopSpeedBox.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff707070));
    // Hidden at first; showSyncState picks between the box and the knob.
    addChildComponent (loopSpeedBox);

    makePanelKnob (freeRateKnob, *knobStyle, "loopSpdHz", "Speed  :  set the loop speed");
    // The rotary range runs from 1.3π to 2.7π and stops at both ends.
    freeRateKnob.setRotaryParameters (1.3f * juce::MathConstants<float>::pi, 2.7f * juce::MathConstants<float>::pi,
                                      true);
    freeRateKnob.setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    freeRateKnob.setColour (juce::Slider::backgroundColourId, juce::Colour (0x00161616));
    freeRateKnob.setColour (juce::Slider::textBoxTextColourId, juce::Colour (0xffd0d0d0));
    freeRateKnob.setColour (juce::Slider::textBoxOutlineColourId, juce::Colour (0xffaaaaaa));

    syncButton.setComponentID ("sync");
    syncButton.setName ("Sync Button");
    syncButton.setLookAndFeel (&*flatButtonStyle);
    syncButton.setClickingTogglesState (true);
    syncButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    syncButton.setTooltip (
        "Sync  :  toggles the sync state,  when sync is active,  loop speed will be synced to the host tempo");
    syncButton.setColour (juce::TextButton::buttonColourId, juce::Colour (0xff000000));
    syncButton.setColour (juce::TextButton::buttonOnColourId, buttonColour);
    syncButton.setColour (juce::TextButton::textColourOffId, juce::Colour (0xff707070));
    syncButton.setColour (juce::TextButton::textColourOnId, juce::Colour (0xff000000));
    syncButton.addListener (this);
    addAndMakeVisible (syncButton);

    loopSpeedLabel.setLookAndFeel (&*labelStyle);
    loopSpeedLabel.setEditable (false);
    loopSpeedLabel.setInterceptsMouseClicks (false, false);
    loopSpeedLabel.setJustificationType (juce::Justification::centredLeft);
    loopSpeedLabel.setColour (juce::Label::backgroundColourId, colorTheme->backgroundColour);
    loopSpeedLabel.setColour (juce::Label::textColourId, juce::Colour (0xff595959));
    addAndMakeVisible (loopSpeedLabel);

    // Shows the rate widget that matches the sync button's starting state.
    showSyncState();
}

OrvMod2_GrxPanel::~OrvMod2_GrxPanel()
{
    // listenedSlot is set only once the hub has been found, so a page that never had a hub has no
    // listener to remove.
    if (listenedSlot != nullptr)
        listenedSlot->removeListener (this);

    // An edit still waiting for its hand-over reaches the slot before the page goes.
    envPanel.getField().handOverNow();

    buttonAttachments.clear();
    comboAttachments.clear();
    knobAttachments.clear();

    // Each widget drops its shared style so that none keeps a pointer to it once this page's hold
    // on the style ends.
    for (auto* button : editButtons)
        button->setLookAndFeel (nullptr);

    loopSpeedBox.setLookAndFeel (nullptr);
    freeRateKnob.setLookAndFeel (nullptr);
    syncButton.setLookAndFeel (nullptr);
    loopSpeedLabel.setLookAndFeel (nullptr);
}

void OrvMod2_GrxPanel::parentHierarchyChanged()
{
    // Found once: a page whose tab is not current has no parent, yet still reloads and stores.
    if (hub == nullptr)
        hub = OrvEditorHub::findHub (*this);

    // The slot listener is added only once, on the first hierarchy change that finds the hub.
    if (hub != nullptr && listenedSlot == nullptr)
    {
        listenedSlot = getSlotData();
        listenedSlot->addListener (this);
    }

    // A reload that was asked for before the hub was found runs now.
    if (hub != nullptr && reloadPending)
        updateEnvDisp();
}

GrxData* OrvMod2_GrxPanel::getSlotData() const { return hub != nullptr ? &hub->getGrxData (slotIndex) : nullptr; }

juce::ValueTree OrvMod2_GrxPanel::getValueTreeState()
{
    // A new tree each time, complete before the slot shares it: the host's thread may read it from then on.
    auto tree = envPanel.getValueTreeState();
    tree.setProperty ("presetname", presetName.toString(), nullptr);
    // Kept for older readers, empty: the path is never read, and the tree goes into sessions and copies.
    tree.setProperty ("loadedpresetpath", juce::String(), nullptr);

    if (auto* slot = getSlotData())
    {
        // The swap leaves the slot's old tree in published, which is declared before the lock and
        // so is released after the lock is.
        auto published = tree;
        const juce::ScopedLock sl (slot->lock);
        std::swap (slotPointTree, published);
    }

    // Without a hub, the tree is built and returned but not published.
    return tree;
}

void OrvMod2_GrxPanel::updateValueTree() { getValueTreeState(); }

void OrvMod2_GrxPanel::updateEnvDisp()
{
    auto* slot = getSlotData();
    // Remembered so that parentHierarchyChanged reloads once the hub appears.
    reloadPending = slot == nullptr;

    if (slot == nullptr)
        return;

    juce::ValueTree tree;

    {
        const juce::ScopedLock sl (slot->lock);
        // Only the copy is taken under the lock; the field is loaded from it outside the lock.
        tree = slotPointTree;
    }

    envPanel.setValueTreeMaster (tree);
}

void OrvMod2_GrxPanel::setAttachment (juce::AudioProcessorValueTreeState& state, int slot)
{
    knobAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (
        state, paramId (slot, "frate"), freeRateKnob));
    comboAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        state, paramId (slot, "srate"), loopSpeedBox));
    buttonAttachments.push_back (std::make_unique<juce::AudioProcessorValueTreeState::ButtonAttachment> (
        state, paramId (slot, "sync"), syncButton));
    // The attachments have set the sync button's state, so the visible rate widget is chosen
    // again.
    showSyncState();
}

void OrvMod2_GrxPanel::setPresetFolderPath (juce::String folder) { presetFolder = folder; }

void OrvMod2_GrxPanel::tryToGetDispSrcValue() { envPanel.tryToGetDispSrcValue(); }

void OrvMod2_GrxPanel::presetFolderPathIsChanged (juce::String folder)
{
    if (hub != nullptr)
    {
        auto& settings = hub->getSettingState();
        settings.setGrxPresetFolder (folder);
        // The new folder is written to the settings file at once.
        settings.updateAndSaveSettingFile();
    }
}

void OrvMod2_GrxPanel::openPresetFolderNotFoundWndw()
{
    if (hub != nullptr)
        hub->openPresetFolderNotFoundWndw();
}

void OrvMod2_GrxPanel::showPresetMessage (const juce::String& text)
{
    if (hub != nullptr)
        hub->showMessage (text);
}

void OrvMod2_GrxPanel::openPresetMenu (juce::Button* button)
{
    if (hub == nullptr)
        return;

    auto menu = getMyPresetMenu();
    // A copy of the list the menu was built from, so ids still map to the same files even if
    // fileList is rebuilt before the menu answers.
    const auto files = fileList;
    juce::Component::SafePointer<OrvMod2_GrxPanel> safeThis (this);
    // Sizes follow the page: a page 800 wide and 400 high gives menus at least 60 px wide with
    // items 37 px high.
    const auto options = juce::PopupMenu::Options()
                             .withTargetComponent (button)
                             .withMousePosition()
                             .withMinimumWidth ((int) (0.075f * (float) getWidth()))
                             .withStandardItemHeight ((int) (0.093f * (float) getHeight()))
                             .withMaximumNumColumns (16);

    menu.showMenuAsync (options,
                        OrvPopupRepaint::onClose (this,
                                                  [safeThis, files] (int id)
                                                  {
                                                      // An id of 0 means the menu was dismissed without a
                                                      // choice.
                                                      if (safeThis != nullptr && id > 0)
                                                          safeThis->presetMenuHandler (id, safeThis.getComponent(),
                                                                                       files);
                                                  }));
}

void OrvMod2_GrxPanel::presetArrow (bool next)
{
    const auto position = presetSelectArrow (next, currentPresetFile);

    // presetMenuHandler checks the position against the list again before it loads.
    if (position >= 0 && position <= fileList.size())
        presetMenuHandler (firstFileId + position, this, fileList);
}

void OrvMod2_GrxPanel::buttonClicked (juce::Button* button)
{
    auto& field = envPanel.getField();
    const auto id = button->getComponentID();

    // Dispatch is by component id. The preset button's id matches none of these, because its
    // onClick opens the menu.
    if (id == "rnd")
        field.randomizeBreakCurvePoints();
    else if (id == "rst")
        field.clearAllPoints();
    else if (id == "left")
        field.shiftBreakCurvePoints (true);
    else if (id == "right")
        field.shiftBreakCurvePoints (false);
    else if (id == "sync")
        showSyncState();
    else if (id == "<")
        presetArrow (false);
    else if (id == ">")
        presetArrow (true);
}

void OrvMod2_GrxPanel::showSyncState()
{
    const auto synced = syncButton.getToggleState();
    // The knob and the box share layout.rate, so exactly one of them is shown.
    loopSpeedBox.setVisible (synced);
    freeRateKnob.setVisible (! synced);
}

void OrvMod2_GrxPanel::paint (juce::Graphics& g) { g.fillAll (colorTheme->backgroundColour); }

void OrvMod2_GrxPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    layout = OrvGRX_Layouts::page (getWidth(), getHeight());
}

void OrvMod2_GrxPanel::resized()
{
    resize_guiBounds();
    envPanel.setBounds (layout.envPanel);
    loopSpeedLabel.setBounds (layout.label);
    loopSpeedBox.setBounds (layout.rate);
    freeRateKnob.setBounds (layout.rate);
    syncButton.setBounds (layout.sync);
    presetPanel.setBounds (layout.presetBar);

    // Each edit button takes the layout rectangle at the same position.
    for (size_t i = 0; i < editButtons.size(); ++i)
        editButtons[i]->setBounds (layout.buttons[i]);
}
