#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/OrvScale_CustomScalePanel.h"
#include "pages/sequencer/OrvScale_NormalScalePanel.h"
#include "pages/sequencer/ScaleModeButton.h"

#include <vector>

// The scaler: the mode row and the scale lock beside either the normal panel or the custom keys.
class OrvScalePanelMain : public VuvEDO2_GuiBase
{
public:
    OrvScalePanelMain();
    ~OrvScalePanelMain() override;

    // Binds both panels and the mode row; sets the lock from "scalelock" without calling its action.
    void setAttachments (juce::AudioProcessorValueTreeState& state);

    // The notes the scaler makes of the pitches 0..11; shown only in Normal mode.
    void setPitchDisp (std::vector<juce::String>& names);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void timerCallback() override;
    void valueChanged (juce::Value&) override;
    void resize_guiBounds() override;

    ScaleModeButton& getModeRow() noexcept { return modeRow; }
    juce::TextButton& getLock() noexcept { return lock; }
    juce::Label& getTitle() noexcept { return title; }
    OrvScale_NormalScalePanel& getNormalPanel() noexcept { return *normalPanel; }
    OrvScale_CustomScalePanel& getCustomPanel() noexcept { return *customPanel; }

private:
    void lockClicked();

    juce::SharedResourcePointer<OrvCLAF_SectionLabel> titleStyle;
    juce::SharedResourcePointer<OrvCLAF_LockButton> lockStyle;
    int lastLaidOutMode = -1;
    juce::Label title;
    juce::Value modeValue;
    juce::TextButton lock;
    ScaleModeButton modeRow;
    std::unique_ptr<OrvScale_NormalScalePanel> normalPanel;
    std::unique_ptr<OrvScale_CustomScalePanel> customPanel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvScalePanelMain)
};
