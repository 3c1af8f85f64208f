#pragma once

#include "editor/VuvEDO2_GuiBase.h"
#include "lookandfeel/OrvCLAF_BarSliders.h"
#include "pages/sequencer/OrvBcGridLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// The chainer grid's 64 bars, one per chainer step, with ten levels: blocks 1..8, "R" and "X". The panel
// takes every mouse event itself: only the pointer's x picks the column, and the column's bar takes the level
// at the pointer's height, so dragging sideways draws the steps like a line. A stroke is one undo step.
class OrvGridPanelComp : public VuvEDO2_GuiBase, public juce::SettableTooltipClient
{
public:
    class GridSlider : public juce::Slider
    {
    public:
        // A bar writes the blocks, "R" and "X" only, never the 10 that the parameter's range allows.
        double snapValue (double attemptedValue, juce::Slider::DragMode) override;
    };

    OrvGridPanelComp();
    ~OrvGridPanelComp() override;

    void setAttachments (juce::AudioProcessorValueTreeState& state);
    // Steps 1..n can be edited, the others are shown disabled.
    void setStepSize (int n);
    int getGridHeight() const noexcept;
    int getYOffset() const noexcept;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void resize_guiBounds() override;

    GridSlider& getBar (int step) { return bars[(size_t) step]; }
    const OrvBcGridLayout::Bars& getLayout() const noexcept { return layout; }

private:
    void handleMouse (const juce::MouseEvent& e);
    int columnAt (float x) const;
    void releaseAll (const juce::MouseEvent& e);

    juce::SharedResourcePointer<OrvCLAF_GridSlider> barStyle;
    OrvBcGridLayout::Bars layout;
    std::array<GridSlider, OrvBcGridLayout::numSteps> bars;
    std::array<std::unique_ptr<juce::SliderParameterAttachment>, OrvBcGridLayout::numSteps> attachments;
    juce::AudioProcessorValueTreeState* state = nullptr;
    juce::Rectangle<int> laidOutFor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvGridPanelComp)
};
