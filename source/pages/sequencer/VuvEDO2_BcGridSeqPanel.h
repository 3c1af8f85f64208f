#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/OrvGridPanelComp.h"

// The chainer grid: the bars of the 64 steps with each step's number above it, lit while the chainer plays
// that step, and its snapshot choice below it.
class VuvEDO2_BcGridSeqPanel : public VuvEDO2_GuiBase
{
public:
    static constexpr juce::uint32 playheadColour = 0xfff17965;
    static constexpr juce::uint32 numberColour = 0xff303030;

    VuvEDO2_BcGridSeqPanel();
    ~VuvEDO2_BcGridSeqPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    // Follows the editor's chainer playhead; nothing inside no editor.
    void setStepPosSrc();

    void valueChanged (juce::Value& value) override;
    void handleAsyncUpdate() override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    OrvGridPanelComp& getBarPanel() noexcept { return barPanel; }
    juce::Label& getStepNumber (int step) { return numbers[(size_t) step]; }
    OrvComboBox& getSnapCombo (int step) { return combos[(size_t) step]; }
    int getLitStep() const noexcept { return litStep; }
    const juce::Value& getPlayhead() const noexcept { return playhead; }
    int getNumberStripHeight() const noexcept { return layout.numberStrip; }

private:
    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_BcStepSnapMenu> comboStyle;
    OrvBcGridLayout::Panel layout;
    juce::Rectangle<int> laidOutFor;
    OrvGridPanelComp barPanel;
    std::array<juce::Label, OrvBcGridLayout::numSteps> numbers;
    std::array<OrvComboBox, OrvBcGridLayout::numSteps> combos;
    juce::Value playhead;
    int litStep = -1;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>, OrvBcGridLayout::numSteps>
        comboAttachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_BcGridSeqPanel)
};
