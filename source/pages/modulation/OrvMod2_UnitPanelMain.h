#pragma once

#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_TabbedComp.h"
#include "pages/modulation/OrvMod2_GrxPanel.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvMod2_LfoPanel.h"
#include "pages/modulation/OrvMod2_ProbLfoPanel.h"
#include "pages/modulation/OrvMod2_SahPanel.h"
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvModUndoOnPress.h"

#include <juce_audio_processors/juce_audio_processors.h>

// One modulator slot: a tab per modulator kind tied both ways to the slot's active-kind parameter, the
// slot label and its smoothing knob. Only the current kind's page is enabled and shows the slot's output.
class OrvMod2_UnitPanelMain : public OrvMod2_GuiBase
{
public:
    static constexpr int numKinds = 5;

    OrvMod2_UnitPanelMain (juce::AudioProcessorValueTreeState& state, juce::ValueTree& envelopePointTree, int slot,
                           juce::String stepLfoPresetFolder, juce::String envelopePresetFolder);
    ~OrvMod2_UnitPanelMain() override;

    void tabIsChanged (int kind);
    void tryToGetDispSrcValue() override;
    void updateTabState();
    // Reloads the envelope page's drawing from the slot's point tree.
    void updateGrxDisp();

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    juce::TabbedComponent& getKindTabs() { return kindTabs; }
    juce::Label& getSlotLabel() { return slotLabel; }
    juce::Slider& getSmoothKnob() { return smoothKnob; }
    juce::DrawablePath& getSlotFrame() { return slotFrame; }
    OrvMod2_GuiBase& getPage (int kind);
    OrvLFO2_Panel& getLfoPage() { return lfoPage; }
    OrvMod2_ProbLfoPanel& getProbLfoPage() { return probLfoPage; }
    OrvMod2_SahPanel& getSahPage() { return sahPage; }

private:
    // Tells its slot panel whenever the shown tab changes.
    struct CustomTabbedComp : juce::TabbedComponent
    {
        CustomTabbedComp() : juce::TabbedComponent (juce::TabbedButtonBar::TabsAtTop) {}
        void currentTabChanged (int index, const juce::String&) override;
    };

    void updateDrawable();

    juce::SharedResourcePointer<OrvMod2_CLAF_TabbedComp> tabStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_UnitLabel> labelStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_SmthSlider> knobStyle;
    juce::Rectangle<int> labelBounds, knobBounds, tabsBounds;
    CustomTabbedComp kindTabs;
    juce::Label slotLabel;
    juce::Slider smoothKnob;
    OrvLFO2_Panel lfoPage;
    OrvMod2_ProbLfoPanel probLfoPage;
    OrvMod2_StepLfoPanel stepLfoPage;
    OrvMod2_GrxPanel grxPage;
    OrvMod2_SahPanel sahPage;
    int slotNumber = 0;
    juce::DrawablePath slotFrame;
    juce::Slider activeKindSlider;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> attachments;
    OrvModUndoOnPress undoOnPress;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMod2_UnitPanelMain)
};
