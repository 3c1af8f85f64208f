#pragma once

#include "editor/OrvEditorLayout.h"
#include "editor/OrvPluginMenuPanel.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"
#include "lookandfeel/OrvCLAF_TabbedComp.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/modulation/VuvEDO2_ModPanelMain.h"
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <vector>

class MidiRecData;

// The tab component of the main panel; a tab change is remembered in "uistate" and enables the shown page.
class OrvCustomTabbedComp : public juce::TabbedComponent
{
public:
    OrvCustomTabbedComp()
        : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop)
    {
    }

    void currentTabChanged (int newCurrentTabIndex, const juce::String& newCurrentTabName) override;
};

// Everything above the status bar: the "SEQ" and "MOD" pages and the strip of tabs, logos, menu bar and
// mouse-wheel switch. The panel owns both pages; the tabs only show them.
class VuvEDO2_MainPanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_MainPanel (juce::AudioProcessorValueTreeState& state, juce::ValueTree& grx1, juce::ValueTree& grx2,
                       juce::ValueTree& grx3, juce::ValueTree& grx4, juce::String stepLfoPresetFolder,
                       juce::String envelopePresetFolder, int midiTriggerNote, juce::Value& transposerNote,
                       juce::ValueTree keyMapTree, juce::ValueTree midiBcTree, MidiRecData& recorder);
    ~VuvEDO2_MainPanel() override;

    void setTabIndex (int index);
    void tabIndexIsChanged();
    void setPitchDisp (std::vector<juce::String>& names);

    OrvPluginMenuPanel& getMenuBar() noexcept { return menuBar; }
    VuvEDO2_SeqPanelMain& getSeqPage() noexcept { return *seqPage; }
    VuvEDO2_ModPanelMain& getModPage() noexcept { return *modPage; }
    OrvCustomTabbedComp& getTabs() noexcept { return tabs; }
    juce::TextButton& getWheelSwitch() noexcept { return wheelSwitch; }
    juce::Label& getLogo (int which) noexcept { return which == 0 ? logo1 : logo2; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    void wheelSwitchClicked();

    juce::SharedResourcePointer<OrvCLAF_TabbedComp> tabStyle;
    juce::SharedResourcePointer<OrvCLAF_LogoLabel> logoStyle;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> switchStyle;
    OrvEditorLayout::TopStrip strip {};
    OrvCustomTabbedComp tabs;
    std::unique_ptr<VuvEDO2_SeqPanelMain> seqPage;
    std::unique_ptr<VuvEDO2_ModPanelMain> modPage;
    OrvPluginMenuPanel menuBar;
    juce::TextButton wheelSwitch;
    juce::Label logo1, logo2;
    bool tabChanged = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_MainPanel)
};
