#pragma once

#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "pages/sequencer/OrvStepCellRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The step locks of a block: a locked step keeps its values when its rows are randomised or cleared. Each
// click toggles one lock and is one undo step of its own.
class StepLockPanel : public OrvStepCellRow
{
public:
    StepLockPanel();
    ~StepLockPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String prefix);

    juce::TextButton& getCell (int index) { return cells[(size_t) index]; }

private:
    // A lock cell opens the undo step of a click, by mouse, Return or an accessibility action alike, before
    // its attachment writes the lock.
    class Cell : public juce::TextButton
    {
    public:
        void bind (juce::AudioProcessorValueTreeState& state, juce::RangedAudioParameter* lock);

        using juce::TextButton::clicked;
        void clicked() override;

    private:
        juce::AudioProcessorValueTreeState* state = nullptr;
        juce::RangedAudioParameter* lock = nullptr;
    };

    juce::SharedResourcePointer<OrvCLAF_StepLockButton> style;
    std::array<Cell, 8> cells;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 8> attachments;
};
