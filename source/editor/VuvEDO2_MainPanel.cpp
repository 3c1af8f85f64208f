/*
 * Builds the tab component with the SEQ and MOD pages, the menu bar, the mouse-wheel switch and
 * two logos. It restores the shown tab and the wheel setting from the state's "uistate" child. A
 * tab change goes from OrvCustomTabbedComp to the editor, when there is one, and then to the
 * panel, which enables only the shown page and lays out again. resize_guiBounds takes the strip
 * rectangles from OrvEditorLayout according to the editor's wide mode, and resized applies them.
 */
#include "editor/VuvEDO2_MainPanel.h"

#include "editor/OrvEditorUiState.h"
#include "editor/PluginEditor.h"

void OrvCustomTabbedComp::currentTabChanged (int newCurrentTabIndex, const juce::String&)
{
    // A negative index means no tab is current, so there is no page to enable.
    if (newCurrentTabIndex < 0)
        return;

    // During the constructor the panel has no editor parent yet, so restoring the tab is not
    // passed on. The panel lookup still succeeds, because tabs is already its child.
    if (auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
        editor->mainTabIndexIsChanged (newCurrentTabIndex);

    if (auto* panel = findParentComponentOfClass<VuvEDO2_MainPanel>())
        panel->tabIndexIsChanged();
}

VuvEDO2_MainPanel::VuvEDO2_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& grx1,
                                      juce::ValueTree& grx2, juce::ValueTree& grx3, juce::ValueTree& grx4,
                                      juce::String stepLfoPresetFolder, juce::String envelopePresetFolder,
                                      int midiTriggerNote, juce::Value& transposerNote, juce::ValueTree keyMapTree,
                                      juce::ValueTree midiBcTree, MidiRecData& recorder)
    : seqPage (std::make_unique<VuvEDO2_SeqPanelMain> (state, transposerNote, keyMapTree, midiBcTree, recorder))
    , modPage (std::make_unique<VuvEDO2_ModPanelMain> (state, grx1, grx2, grx3, grx4, stepLfoPresetFolder,
                                                       envelopePresetFolder))
{
    addAndMakeVisible (tabs);
    tabs.setLookAndFeel (&tabStyle.get());
    tabs.setOutline (0);
    // These colours go on the shared tab style instance, so every holder of that instance sees
    // them.
    tabStyle->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    tabStyle->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff5c5c5c));
    tabStyle->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff202020));

    seqPage->setAttachments (state);
    seqPage->setMidiTriggerTrigNote (midiTriggerNote);

    // With false, the tab component does not delete the page; the destructor clears the tabs
    // before resetting the pages.
    tabs.addTab ("SEQ", theme->colour (0), seqPage.get(), false);
    tabs.addTab ("MOD", theme->colour (0), modPage.get(), false);

    const auto uiState = state.state.getChildWithName ("uistate");
    // true sends the change, so currentTabChanged enables the restored page at once.
    tabs.setCurrentTabIndex (OrvEditorUiState::shownMainTab (uiState), true);

    // Added after tabs, so the menu bar, switch and logos sit in front of the tab component, which
    // fills the whole panel.
    addAndMakeVisible (menuBar);

    addAndMakeVisible (wheelSwitch);
    wheelSwitch.setLookAndFeel (&switchStyle.get());
    wheelSwitch.setButtonText ("Mouse Wheel > Slider Control");
    wheelSwitch.setClickingTogglesState (true);
    wheelSwitch.setColour (juce::TextButton::buttonOnColourId, theme->colour (10));
    wheelSwitch.setColour (juce::TextButton::buttonColourId, theme->colour (1));
    wheelSwitch.setColour (juce::TextButton::textColourOffId, theme->colour (13));
    wheelSwitch.setColour (juce::TextButton::textColourOnId, theme->colour (1));
    wheelSwitch.setTooltip (
        "Mouse Wheel for Step Sliders On/Off  :  if this is active, you can control step slider value with mouse wheel");
    wheelSwitch.onClick = [this] { wheelSwitchClicked(); };

    const auto wheelOn = OrvEditorUiState::mouseWheelToSlider (uiState);
    // No notification is sent here, and onClick fires only on clicks, so the restored value is not
    // sent back to the editor; the SEQ page is updated directly on the next line.
    wheelSwitch.setToggleState (wheelOn, juce::dontSendNotification);
    seqPage->updateMwToSlider (wheelOn);

    for (auto* logo : { &logo1, &logo2 })
    {
        addAndMakeVisible (*logo);
        logo->setText (logo == &logo1 ? "ORV-KEL2" : "ORV-Darurer", juce::dontSendNotification);
        logo->setLookAndFeel (&logoStyle.get());
        logo->setEditable (false);
        logo->setJustificationType (juce::Justification::centred);
        logo->setColour (juce::Label::backgroundColourId, theme->colour (1));
        logo->setColour (juce::Label::textColourId, juce::Colour (0xff585858));
    }
}

VuvEDO2_MainPanel::~VuvEDO2_MainPanel()
{
    // Taken out first, so that emptying the tabs is not remembered as a tab change.
    removeChildComponent (&tabs);
    tabs.clearTabs();
    tabs.setLookAndFeel (nullptr);
    wheelSwitch.setLookAndFeel (nullptr);
    logo1.setLookAndFeel (nullptr);
    logo2.setLookAndFeel (nullptr);
    // The pages are released only after the tabs were cleared, so no tab still refers to them.
    seqPage.reset();
    modPage.reset();
}

void VuvEDO2_MainPanel::wheelSwitchClicked()
{
    // Outside an editor, a click changes only the switch's own toggle state.
    if (auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
    {
        const auto on = wheelSwitch.getToggleState();
        editor->setMwToMslider (on);
        seqPage->updateMwToSlider (on);
    }
}

void VuvEDO2_MainPanel::setTabIndex (int index) { tabs.setCurrentTabIndex (index, true); }

void VuvEDO2_MainPanel::tabIndexIsChanged()
{
    // Index 0 is the SEQ tab, which was added first.
    if (tabs.getCurrentTabIndex() == 0)
    {
        seqPage->tryToGetDispSrcValue();
        seqPage->setEnabled (true);
        modPage->setEnabled (false);
    }
    else
    {
        seqPage->setEnabled (false);
        modPage->setEnabled (true);
        modPage->updateTabState();
        modPage->tabIndexIsChanged();
    }

    // resized reads this flag to make the tab component lay its page out again.
    tabChanged = true;
    resized();
}

void VuvEDO2_MainPanel::setPitchDisp (std::vector<juce::String>& names) { seqPage->setPitchDisp (names); }

void VuvEDO2_MainPanel::paint (juce::Graphics& g) { g.fillAll (theme->colour (1)); }

void VuvEDO2_MainPanel::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();

    const auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>();
    // With no editor parent, wide mode counts as false.
    strip = OrvEditorLayout::topStrip (getWidth(), getHeight(), editor != nullptr && editor->isWideMode());
}

void VuvEDO2_MainPanel::resized()
{
    resize_guiBounds();
    menuBar.setBounds (strip.menuBar);
    wheelSwitch.setBounds (strip.wheelSwitch);
    tabs.setTabBarDepth (strip.tabBarDepth);

    // A bounds change makes the tab component lay its page out again after a tab change.
    if (tabChanged)
    {
        tabChanged = false;
        // A height h becomes h − 1 here and h again below, so both setBounds calls are real
        // changes.
        tabs.setBounds (guiBounds.withTrimmedBottom (1));
    }

    tabs.setBounds (guiBounds);
    logo1.setBounds (strip.logo1);
    logo2.setBounds (strip.logo2);
}
