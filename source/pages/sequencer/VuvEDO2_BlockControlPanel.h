#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_NumbLabel.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "pages/sequencer/BlockHeaderButtons.h"

#include <array>

// The header of a block editor: the block number, direction, snapshots, rotate arrows, the seven
// randomise/clear pairs and the clock multiplier and step count boxes. It tells its block editor every change
// of the step count.
class VuvEDO2_BlockControlPanel : public VuvEDO2_GuiBase
{
public:
    explicit VuvEDO2_BlockControlPanel (int blockIndex);
    ~VuvEDO2_BlockControlPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    // Selects snapshot 0..7 as a change of the parameter would; other values change nothing.
    void triggerSnapshotChange (int snapshot);

    int getBlockIndex() const noexcept { return blockIndex; }

    struct Layout
    {
        juce::Rectangle<int> number, direction, snapshots, randomise, rotate, clock, size;
    };

    static Layout layout (int width, int height);

    SeqDirButton& getDirectionRow() noexcept { return direction; }
    SnapButton& getSnapshotRow() noexcept { return snapshots; }
    RCPanel& getRandomiseRow() noexcept { return randomise; }
    BlkArrowButton& getRotatePair() noexcept { return rotate; }
    juce::Slider& getClockBox() noexcept { return clockBox; }
    juce::Slider& getSizeBox() noexcept { return sizeBox; }
    juce::Label& getNumberLabel() noexcept { return number; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

private:
    void stepCountChanged();

    juce::SharedResourcePointer<OrvCLAF_NumbLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> menuStyle;
    juce::SharedResourcePointer<OrvCLAF_NumbBox> boxStyle;
    const int blockIndex;
    Layout rects;
    juce::Label number;
    SeqDirButton direction;
    SnapButton snapshots;
    RCPanel randomise;
    OrvComboBox clockList, sizeList;
    BlkArrowButton rotate;
    juce::Slider clockBox, sizeBox;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> listAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> boxAttachments;
};
