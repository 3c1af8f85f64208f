/*
 * Builds the modulation page: two tab contents, each holding two slot panels, placed on a tabbed
 * component beside the matrix strip and a hint label. Tab 0 holds slots 0 and 1 and tab 1 holds
 * slots 2 and 3, so slot s lives in tab s / 2 at position s % 2. A tab change passes the index to
 * the editor hub when one is found, then calls back into the page. The page then enables only the
 * shown tab and asks its two slot panels for their display source.
 */
#include "pages/modulation/VuvEDO2_ModPanelMain.h"

#include "editor/OrvEditorHub.h"
#include "pages/modulation/OrvModPageLayouts.h"
#include "params/OrvParamBase.h"

ModTabContentPanel::ModTabContentPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& firstPointTree,
                                        juce::ValueTree& secondPointTree, int tab, juce::String stepLfoPresetFolder,
                                        juce::String envelopePresetFolder)
{
    baseColour = theme->colour (0);
    juce::ValueTree* trees[] = { &firstPointTree, &secondPointTree };

    for (int i = 0; i < 2; ++i)
    {
        // The slot number is 2 * tab + i, so tab 1 creates slots 2 and 3, with the first and
        // second trees in that order.
        slotPanels.push_back (std::make_unique<OrvMod2_UnitPanelMain> (state, *trees[i], 2 * tab + i,
                                                                       stepLfoPresetFolder, envelopePresetFolder));
        addAndMakeVisible (*slotPanels.back());
    }
}

ModTabContentPanel::~ModTabContentPanel()
{
    while (! slotPanels.empty())
        slotPanels.pop_back();
}

void ModTabContentPanel::paint (juce::Graphics& g) { g.fillAll (baseColour); }

void ModTabContentPanel::resize_guiBounds()
{
    // Unlike the matrix panels, this recomputes the layout on every call. The layout splits the
    // area into an upper and a lower panel.
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    const auto panels = OrvModPageLayouts::tabContent (guiBounds);
    upperBounds = panels[0];
    lowerBounds = panels[1];
}

void ModTabContentPanel::resized()
{
    resize_guiBounds();
    slotPanels[0]->setBounds (upperBounds);
    slotPanels[1]->setBounds (lowerBounds);
}

void VuvEDO2_ModPanelMain::OrvModCustomTabbedComp::currentTabChanged (int index, const juce::String&)
{
    // When no hub is found the index is not stored, but the page is still told about the change.
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->getParamBase().modTabIndexIsChanged (index);

    if (auto* page = findParentComponentOfClass<VuvEDO2_ModPanelMain>())
        page->tabIndexIsChanged();
}

VuvEDO2_ModPanelMain::VuvEDO2_ModPanelMain (juce::AudioProcessorValueTreeState& state, juce::ValueTree& grx1,
                                            juce::ValueTree& grx2, juce::ValueTree& grx3, juce::ValueTree& grx4,
                                            juce::String stepLfoFolder, juce::String envelopeFolder)
{
    addAndMakeVisible (matrixPanel);
    matrixPanel.setAttachments (state);

    addAndMakeVisible (slotTabs);
    // The style is shared through SharedResourcePointer, so the tab colours set below apply to
    // every user of that style.
    slotTabs.setLookAndFeel (&tabStyle.get());
    slotTabs.setOutline (0);
    tabStyle->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    tabStyle->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff5c5c5c));
    tabStyle->setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xff202020));

    // Both contents are created before any tab is added or chosen, because a tab change calls
    // tabIndexIsChanged, which uses both of them.
    tabContents[0] = std::make_unique<ModTabContentPanel> (state, grx1, grx2, 0, stepLfoFolder, envelopeFolder);
    tabContents[1] = std::make_unique<ModTabContentPanel> (state, grx3, grx4, 1, stepLfoFolder, envelopeFolder);
    // false leaves ownership with tabContents. The destructor clears the tabs before those
    // contents are destroyed.
    slotTabs.addTab ("1&2", theme->colour (0), tabContents[0].get(), false);
    slotTabs.addTab ("3&4", theme->colour (0), tabContents[1].get(), false);

    // A stored index that is neither tab shows "1&2" rather than no tab at all.
    const auto stored = state.state.getChildWithName ("uistate").getProperty ("modtab").toString().getIntValue();
    slotTabs.setCurrentTabIndex (stored == 1 ? 1 : 0, true);

    addAndMakeVisible (hintLabel);
    hintLabel.setText ("<<  you can change mod unit window (1&2 = mod unit 1 and 2,  3&4 = mod unit 3 and 4)",
                       juce::dontSendNotification);
    hintLabel.setLookAndFeel (&hintStyle.get());
    hintLabel.setEditable (false, false, false);
    hintLabel.setInterceptsMouseClicks (false, false);
    hintLabel.setJustificationType (juce::Justification::centredLeft);
    hintLabel.setColour (juce::Label::backgroundColourId, juce::Colour (0xff181818));
    hintLabel.setColour (juce::Label::textColourId, juce::Colour (0xffaaaaaa));
}

VuvEDO2_ModPanelMain::~VuvEDO2_ModPanelMain() { slotTabs.clearTabs(); }

void VuvEDO2_ModPanelMain::tabIndexIsChanged()
{
    // For example, when tab 1 is current, tab 0 is disabled and only slots 2 and 3 call
    // tryToGetDispSrcValue.
    const auto current = slotTabs.getCurrentTabIndex();

    for (int tab = 0; tab < 2; ++tab)
    {
        auto& content = *tabContents[(size_t) tab];
        content.setEnabled (current == tab);

        if (current == tab)
            for (int i = 0; i < 2; ++i)
                content.getSlotPanel (i).tryToGetDispSrcValue();
    }
}

void VuvEDO2_ModPanelMain::updateTabState()
{
    // Slots 0..3 are reached through getSlotPanel's tab and position mapping.
    for (int slot = 0; slot < 4; ++slot)
        getSlotPanel (slot).updateTabState();
}

void VuvEDO2_ModPanelMain::updateGrxDisp()
{
    // The counter goes up once per call, before any slot reloads, and is read back through
    // getEnvelopeReloads.
    ++envelopeReloads;

    for (int slot = 0; slot < 4; ++slot)
        getSlotPanel (slot).updateGrxDisp();
}

void VuvEDO2_ModPanelMain::paint (juce::Graphics& g) { g.fillAll (juce::Colour (0xff131313)); }

void VuvEDO2_ModPanelMain::resize_guiBounds()
{
    guiBounds = getLocalBounds();
    guiBoundsF = guiBounds.toFloat();
    // Besides the three rectangles, the layout also sets the tab bar's depth.
    const auto layout = OrvModPageLayouts::modPage (guiBounds);
    slotTabs.setTabBarDepth (layout.tabDepth);
    tabsBounds = layout.tabs;
    matrixBounds = layout.matrix;
    hintBounds = layout.hint;
}

void VuvEDO2_ModPanelMain::resized()
{
    resize_guiBounds();
    slotTabs.setBounds (tabsBounds);
    hintLabel.setBounds (hintBounds);
    matrixPanel.setBounds (matrixBounds);
}
