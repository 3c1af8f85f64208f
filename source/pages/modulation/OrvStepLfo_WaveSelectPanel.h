#pragma once

#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The fourteen choices over the step row: the wave that drawing gives every step it touches, or "Lock" for
// levels only. Bound to the slot's "_slfo_wave" through a hidden slider; each new choice reaches the page.
class OrvStepLfo_WaveSelectPanel : public OrvMod2_GuiBase
{
public:
    static constexpr int lockChoice = OrvStepLfoLayout::numWaves;

    explicit OrvStepLfo_WaveSelectPanel (int colourIndex);
    ~OrvStepLfo_WaveSelectPanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& id);

    // Lights "Lock" as a click would, also when it is lit already.
    void setWaveSelectLock();

    int getCurrentWave() const noexcept { return currentWave; }
    juce::TextButton& getButton (int choice) { return waveButtons[(size_t) choice]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void sliderValueChanged (juce::Slider* slider) override;
    void buttonClicked (juce::Button* button) override;
    void updateCompColor() override {}
    void resize_guiBounds() override;
    void handleAsyncUpdate() override;

private:
    void handOnToPage();

    juce::Colour rowBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_SLfoButton> buttonStyle;
    std::array<juce::TextButton, OrvStepLfoLayout::numChoices> waveButtons;
    int currentWave = 0;
    const juce::StringArray& waveNames;
    std::array<juce::Rectangle<int>, OrvStepLfoLayout::numChoices> buttonRects;
    juce::Slider waveSelectSlider;
    std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment> attachment;
    // Set while "Lock" is lit on request: the caller's undo step takes the change.
    bool lockRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvStepLfo_WaveSelectPanel)
};
