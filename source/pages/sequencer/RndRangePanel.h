#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "pages/sequencer/RCButton2.h"
#include "pages/sequencer/RCButton3.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// A knob without behaviour of its own, for the randomise ranges.
class PopupSlider : public juce::Slider
{
};

// How far a randomise may move each value row, and randomise or clear per row and for everything, in all
// eight blocks. The ranges live in "uistate", are stored only when a gesture ends and are never undone.
class RndRangePanel : public VuvEDO2_GuiBase
{
public:
    static constexpr int numKnobs = 6, numRows = 7;

    RndRangePanel();
    ~RndRangePanel() override;

    // Shows the stored ranges; stores nothing.
    void setAttachments (juce::AudioProcessorValueTreeState& state);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    // Row 0 pitch, 1 octave, 2 velocity, 3 gate, 4 probability, 5 shift.
    PopupSlider& getKnob (int row) { return knobs[(size_t) row]; }
    RCButton2& getRowButtons (int displayRow) { return *rowButtons[(size_t) displayRow]; }
    RCButton3& getAllButtons() noexcept { return allButtons; }

private:
    void storeRange (int row);

    juce::SharedResourcePointer<OrvCLAF_NumbBoxSlider> knobStyle;
    std::array<PopupSlider, numKnobs> knobs;
    std::array<std::unique_ptr<RCButton2>, numRows> rowButtons;
    RCButton3 allButtons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RndRangePanel)
};
