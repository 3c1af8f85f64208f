#pragma once

#include "pages/sequencer/StepLockPanel.h"
#include "pages/sequencer/StepPosPanel.h"
#include "pages/sequencer/VuvEDO2_BlockControlPanel.h"
#include "pages/sequencer/VuvEDO2_MSliderPanel.h"
#include "pages/sequencer/VuvEDO2_StepOnOffDivTiePanel.h"

#include <array>
#include <memory>

// The editor of one sequencer block: its header, the step numbers, the six value rows, the on/off row over
// the slur row and the step locks, all bound to the block's parameters and showing its step count.
class VuvEDO2_SeqBlockUnitPanel : public VuvEDO2_GuiBase
{
public:
    explicit VuvEDO2_SeqBlockUnitPanel (int blockIndex);

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    // Lays the rows out for the count at once, unless they show it already.
    void changeStepSize (int lastStep);
    // Lays the rows out for the last count reported when the message loop comes round: a host writing counts
    // faster than that costs one layout a turn, and none when it comes back to the count shown.
    void stepCountChanged (int lastStep);
    void setPitchDisp (std::vector<juce::String>& names);
    void updateMwToSlider (bool on);
    void triggerSnapshotChange (int snapshot);
    void setStepPos (int step);
    void resetStepPos();

    struct Layout
    {
        juce::Rectangle<int> header, stepNumbers, container, locks;
        std::array<juce::Rectangle<int>, 6> rows; // by MsliderParam
    };

    static Layout layout (int width, int height);

    VuvEDO2_BlockControlPanel& getHeader() noexcept { return header; }
    VuvEDO2_MSliderPanel& getRow (int msliderParam) { return *rows[(size_t) msliderParam]; }
    VuvEDO2_StepOnOffDivTiePanel& getContainer() noexcept { return container; }
    StepPosPanel& getStepNumbers() noexcept { return stepNumbers; }
    StepLockPanel& getLocks() noexcept { return locks; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;

private:
    const int blockIndex;
    int shownLastStep = -1, reportedLastStep = -1;
    Layout rects;
    std::array<std::unique_ptr<VuvEDO2_MSliderPanel>, 6> rows;
    VuvEDO2_BlockControlPanel header;
    VuvEDO2_StepOnOffDivTiePanel container;
    StepPosPanel stepNumbers;
    StepLockPanel locks;
};
