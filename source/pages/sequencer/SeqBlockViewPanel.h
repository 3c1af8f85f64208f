#pragma once

#include "editor/VuvEDO2_GuiBase.h"

// The block editors' panel inside the page's viewport, eight blocks wide. It follows the editor's block
// playhead: which block plays and which of its steps.
class SeqBlockViewPanel : public VuvEDO2_GuiBase
{
public:
    static constexpr int numBlocks = 8;
    static constexpr int wiringDelayMs = 300;

    SeqBlockViewPanel();
    ~SeqBlockViewPanel() override;

    // Refers the playhead value to the editor's and listens to it; nothing outside an editor.
    void wireToPlayhead();

    void paint (juce::Graphics& g) override;
    void valueChanged (juce::Value&) override;

    // The block (0-based) whose step is lit and that step, -1 for none.
    int getLitBlock() const noexcept { return litBlock; }
    int getLitStep() const noexcept { return litStep; }

private:
    juce::Value playhead;
    int litBlock = -1, litStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqBlockViewPanel)
};
