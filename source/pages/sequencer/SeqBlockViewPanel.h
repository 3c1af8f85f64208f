#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "pages/sequencer/VuvEDO2_SeqBlockUnitPanel.h"

#include <array>
#include <memory>

// The eight block editors side by side inside the page's viewport. It lights the playing step of the block
// that plays, from the editor's block playhead.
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
    void resized() override;
    void valueChanged (juce::Value&) override;

    VuvEDO2_SeqBlockUnitPanel& getBlock (int index) { return *blocks[(size_t) index]; }

    // The block (0-based) whose step is lit and that step, -1 for none.
    int getLitBlock() const noexcept { return litBlock; }
    int getLitStep() const noexcept { return litStep; }

private:
    std::array<std::unique_ptr<VuvEDO2_SeqBlockUnitPanel>, numBlocks> blocks;
    juce::Value playhead;
    int litBlock = -1, litStep = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SeqBlockViewPanel)
};
