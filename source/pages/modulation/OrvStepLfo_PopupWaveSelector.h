#pragma once

#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"

// The call-out's content for one step: thirteen waves, each choice written to that step at once; the box
// stays open for another choice. The step's sliders are held safely: once they go, a choice only lights.
class orvModulator_PopupWaveSelector : public OrvMod2_GuiBase
{
public:
    orvModulator_PopupWaveSelector();
    ~orvModulator_PopupWaveSelector() override;

    void paint (juce::Graphics& g) override;
    void resized() override;
    void buttonClicked (juce::Button* button) override;
    void updateCompColor() override;
    void resize_guiBounds() override;

    juce::TextButton& getButton (int wave) { return waveButtons[(size_t) wave]; }

    int currentWave = 0;
    juce::Component::SafePointer<juce::Slider> targetSlider, targetWaveSlider;

private:
    juce::Colour rowBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_SLfoButton> buttonStyle;
    std::array<juce::TextButton, OrvStepLfoLayout::numWaves> waveButtons;
    std::array<juce::Rectangle<int>, OrvStepLfoLayout::numWaves> buttonRects;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (orvModulator_PopupWaveSelector)
};
