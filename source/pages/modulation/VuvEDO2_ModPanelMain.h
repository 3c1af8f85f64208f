#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_TabbedComp.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "pages/modulation/OrvMod2_UnitPanelMain.h"
#include "pages/modulation/VuvEDO2_ModMatrixPanel.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The two modulator slot panels of one tab of the modulation page, one above the other.
class ModTabContentPanel : public VuvEDO2_GuiBase
{
public:
    ModTabContentPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& firstPointTree,
                        juce::ValueTree& secondPointTree, int tab, juce::String stepLfoPresetFolder,
                        juce::String envelopePresetFolder);
    ~ModTabContentPanel() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    OrvMod2_UnitPanelMain& getSlotPanel (int index) { return *slotPanels[(size_t) index]; }

private:
    juce::Rectangle<int> upperBounds, lowerBounds;
    std::vector<std::unique_ptr<OrvMod2_UnitPanelMain>> slotPanels;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModTabContentPanel)
};

// The page under the "MOD" tab: the slot pairs "1&2" and "3&4" on two tabs, the last one chosen kept in
// "uistate" "modtab", and the modulation-matrix strip on the right.
class VuvEDO2_ModPanelMain : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_ModPanelMain (juce::AudioProcessorValueTreeState& state, juce::ValueTree& grx1, juce::ValueTree& grx2,
                          juce::ValueTree& grx3, juce::ValueTree& grx4, juce::String stepLfoPresetFolder,
                          juce::String envelopePresetFolder);
    ~VuvEDO2_ModPanelMain() override;

    // Enables the shown tab's slots only and binds their displays.
    void tabIndexIsChanged();
    // Re-applies every slot panel's kind tab, as when the page is shown.
    void updateTabState();
    // Reloads the four envelope drawings from the slots' point trees, in slot order.
    void updateGrxDisp();
    int getEnvelopeReloads() const noexcept { return envelopeReloads; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::TabbedComponent& getSlotTabs() { return slotTabs; }
    ModTabContentPanel& getTabContent (int tab) { return *tabContents[(size_t) tab]; }
    OrvMod2_UnitPanelMain& getSlotPanel (int slot) { return getTabContent (slot / 2).getSlotPanel (slot % 2); }
    VuvEDO2_Mod_ModMatrixMainPanel& getMatrixPanel() { return matrixPanel; }
    juce::Label& getHintLabel() { return hintLabel; }

private:
    // Stores the chosen tab in "uistate" (inside an editor only) and tells the page.
    struct OrvModCustomTabbedComp : juce::TabbedComponent
    {
        OrvModCustomTabbedComp() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}
        void currentTabChanged (int index, const juce::String&) override;
    };

    juce::SharedResourcePointer<OrvCLAF_TabbedComp> tabStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_DescriptLabel> hintStyle;
    juce::Rectangle<int> tabsBounds, matrixBounds, hintBounds;
    OrvModCustomTabbedComp slotTabs;
    std::array<std::unique_ptr<ModTabContentPanel>, 2> tabContents;
    juce::Label hintLabel;
    VuvEDO2_Mod_ModMatrixMainPanel matrixPanel;
    int envelopeReloads = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_ModPanelMain)
};
