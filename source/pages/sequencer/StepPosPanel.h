#pragma once

#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/OrvStepCellRow.h"

#include <array>

// The step numbers of a block editor, the playing step's number lit.
class StepPosPanel : public OrvStepCellRow
{
public:
    static constexpr juce::uint32 playheadColour = 0xfff17965;

    StepPosPanel();
    ~StepPosPanel() override;

    // Lights the number of step 0..7; a negative step lights none. Only the labels whose light changes
    // repaint.
    void updateStepLed (int step);

    juce::Label& getLabel (int index) { return labels[(size_t) index]; }
    int getLitStep() const noexcept { return litStep; }

private:
    juce::SharedResourcePointer<OrvCLAF_StepPosLabel> style;
    int litStep = -1;
    std::array<juce::Label, 8> labels;
};
