#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>
#include <vector>

// The step locks of a block: a locked step keeps its values when its rows are randomised or cleared. Each
// click toggles one lock and is one undo step of its own.
class StepLockPanel : public VuvEDO2_GuiBase
{
public:
    StepLockPanel();
    ~StepLockPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String prefix);
    void changeStepSize (int lastStep);

    juce::TextButton& getCell (int index) { return cells[(size_t) index]; }

    void buttonClicked (juce::Button* button) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    juce::SharedResourcePointer<OrvCLAF_StepLockButton> style;
    std::vector<juce::Rectangle<int>> rects;
    juce::Rectangle<int> laidOutFor;
    int lastStep = 3;
    std::array<juce::TextButton, 8> cells;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 8> attachments;
};
