#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"

#include <array>
#include <vector>

// The step numbers of a block editor, the playing step's number lit.
class StepPosPanel : public VuvEDO2_GuiBase
{
public:
    static constexpr juce::uint32 playheadColour = 0xfff17965;

    StepPosPanel();
    ~StepPosPanel() override;

    void changeStepSize (int lastStep);
    // Lights the number of step 0..7; a negative step lights none. Only the labels whose light changes
    // repaint.
    void updateStepLed (int step);

    juce::Label& getLabel (int index) { return labels[(size_t) index]; }
    int getLitStep() const noexcept { return litStep; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    juce::SharedResourcePointer<OrvCLAF_StepPosLabel> style;
    std::vector<juce::Rectangle<int>> rects;
    juce::Rectangle<int> laidOutFor;
    int lastStep = 3;
    int litStep = -1;
    std::array<juce::Label, 8> labels;
};
