#pragma once

#include "pages/sequencer/StepPaintRow.h"

// The on/off row over the slur row of a block editor.
class VuvEDO2_StepOnOffDivTiePanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_StepOnOffDivTiePanel();

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String onoffPrefix, juce::String tiePrefix);
    void changeStepSize (int lastStep);

    // The two rows' rectangles, before each loses a pixel at its top and bottom.
    static std::array<juce::Rectangle<int>, 2> layout (int width, int height);

    StepOnOffPanel& getOnOffRow() noexcept { return onOff; }
    StepTiePanel& getTieRow() noexcept { return tie; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    std::array<juce::Rectangle<int>, 2> rects;
    StepOnOffPanel onOff;
    StepTiePanel tie;
};
