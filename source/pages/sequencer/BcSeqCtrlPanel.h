/*
 * Declares the chainer controls row, which owns its direction row, two combo boxes and
 * randomise/clear pair and hands them out through getters. It keeps the combo attachments alive as
 * long as the panel and caches its layout rectangles against the bounds they were computed for.
 */
#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "pages/sequencer/BcButtonPairs.h"
#include "pages/sequencer/BcSeqDirButton.h"
#include "pages/sequencer/OrvBcSectionLayout.h"

// The controls row under the chainer grid: running direction, chainer size and speed, randomise and clear.
class BcSeqCtrlPanel : public VuvEDO2_GuiBase
{
public:
    BcSeqCtrlPanel();
    ~BcSeqCtrlPanel() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    BcSeqDirButton& getDirectionRow() noexcept { return direction; }
    OrvComboBox& getSizeBox() noexcept { return sizeBox; }
    OrvComboBox& getSpeedBox() noexcept { return speedBox; }
    BcRcButton& getRandomisePair() noexcept { return randomise; }

private:
    void sizeChanged();

    // Declared before the boxes, so the shared style is released only after them.
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> comboStyle;
    OrvBcSectionLayout::Controls rects;
    // Starts empty, so the first non-empty size always triggers a layout.
    juce::Rectangle<int> laidOutFor;
    BcSeqDirButton direction;
    OrvComboBox sizeBox, speedBox;
    BcRcButton randomise;
    std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment> sizeAttachment, speedAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BcSeqCtrlPanel)
};
