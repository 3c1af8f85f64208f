#pragma once

#include "editor/OrvComboBox.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "pages/sequencer/OrvGOctButton.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// The global octave, the global swing with their locks, and the output MIDI channel. The channel and the locks
// are no parameters: they go to the processor and to "uistate" without undo.
class VuvEDO2_OctSwingPanel : public VuvEDO2_GuiBase
{
public:
    VuvEDO2_OctSwingPanel();
    ~VuvEDO2_OctSwingPanel() override;

    // Binds octave and swing, then selects the stored channel (so the processor hears it once more) and sets
    // the locks from "uistate" without calling their actions.
    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    OrvGOctButton& getOctaveRow() noexcept { return octaveRow; }
    juce::Slider& getSwing() noexcept { return swing; }
    juce::ComboBox& getChannelList() noexcept { return channelList; }
    juce::TextButton& getOctaveLock() noexcept { return locks[0]; }
    juce::TextButton& getSwingLock() noexcept { return locks[1]; }

private:
    void channelChanged();
    void lockClicked (int which);

    juce::SharedResourcePointer<OrvCLAF_SectionLabel> labelStyle;
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSlider> swingStyle;
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> listStyle;
    juce::SharedResourcePointer<OrvCLAF_LockButton> lockStyle;
    std::array<juce::Label, 3> labels;
    OrvGOctButton octaveRow;
    juce::Slider swing;
    OrvComboBox channelList;
    std::array<juce::TextButton, 2> locks;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> swingAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VuvEDO2_OctSwingPanel)
};
