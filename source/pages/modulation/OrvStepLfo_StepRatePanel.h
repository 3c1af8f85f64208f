#pragma once

#include "editor/OrvComboBox.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "pages/modulation/OrvMod2_GuiBase.h"
#include "pages/modulation/OrvStepLfo_Layout.h"

#include <juce_audio_processors/juce_audio_processors.h>

// The steps' rates: in rate mode 1 a list per step ("Slave" or a synced note value), in rate mode 2 a knob
// per step (a multiplier of the LFO's speed). Both sets stay bound; the mode only chooses which shows.
class OrvStepLfo_StepRatePanel : public OrvMod2_GuiBase, public juce::SettableTooltipClient
{
public:
    // "Slave", then the note values from the shortest to the longest; item id = parameter value + 1.
    static const juce::StringArray& rateItemNames();

    OrvStepLfo_StepRatePanel();
    ~OrvStepLfo_StepRatePanel() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, const juce::String& menuPrefix,
                        const juce::String& knobPrefix);
    void setActiveStepRateMode (int mode);
    void updateStepRateMode();
    void setStepStartAndSize (juce::Point<int> startAndSize);

    juce::ValueTree getValueTreeState();
    void updateValueTreeState();
    void initializeVtState();
    void setValueTreeState (juce::ValueTree tree);

    int getRateMode() const noexcept { return rateMode; }
    OrvComboBox& getMenu (int step) { return rateMenus[(size_t) step]; }
    juce::Slider& getKnob (int step) { return rateKnobs[(size_t) step]; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    void updateCompColor() override;
    void resize_guiBounds() override {}

private:
    juce::Colour rowBackground;
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider2> knobStyle;
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> menuStyle;
    int rateMode = 0;
    std::array<OrvComboBox, OrvStepLfoLayout::numSteps> rateMenus;
    std::array<juce::Slider, OrvStepLfoLayout::numSteps> rateKnobs;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::ComboBoxAttachment>> menuAttachments;
    std::vector<std::unique_ptr<juce::AudioProcessorValueTreeState::SliderAttachment>> knobAttachments;
    OrvStepLfoLayout::StepRects buttonRects {};
    juce::ValueTree vtState;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvStepLfo_StepRatePanel)
};
