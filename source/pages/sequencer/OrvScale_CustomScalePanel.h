#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

// Twelve keys laid out like a piano octave, each switching one note of the custom scale.
class OrvScale_CustomScalePanel : public VuvEDO2_GuiBase
{
public:
    OrvScale_CustomScalePanel();
    ~OrvScale_CustomScalePanel() override;

    // Key k (chromatic, 1..12) to "scaler_c_b" + k.
    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // Chromatic index 0 (c) .. 11 (b).
    juce::TextButton& getKey (int chromatic) { return keys[(size_t) chromatic]; }

private:
    juce::SharedResourcePointer<OrvCLAF_CustomScaleButton> keyStyle;
    std::array<juce::TextButton, 12> keys;
    std::array<std::unique_ptr<juce::AudioProcessorValueTreeState::ButtonAttachment>, 12> attachments;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvScale_CustomScalePanel)
};
