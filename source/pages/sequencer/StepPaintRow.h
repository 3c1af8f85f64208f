#pragma once

#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "pages/sequencer/OrvStepCellRow.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <memory>

// A row of step toggles painted with the mouse: a press toggles the step under the pointer and takes its new
// state as the paint state, and every step the drag then enters takes that state. The row hit-tests the
// pointer itself; a stroke, however many steps it changes, is one undo step.
class StepPaintRow : public OrvStepCellRow, public juce::SettableTooltipClient
{
public:
    ~StepPaintRow() override;

    void setAttachment (juce::AudioProcessorValueTreeState& state, juce::String prefix);
    // The active cell containing the point, or -1.
    int getButtonAtLocation (juce::Point<int> position) const;

    juce::TextButton& getCell (int index) { return cells[(size_t) index]; }

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

protected:
    struct Look
    {
        juce::String cellText, tooltip;
        juce::Colour on, off, textOff, textOn;
    };

    StepPaintRow();
    void setLook (juce::LookAndFeel& style, const Look& look);
    // Called by a row before its style goes.
    void dropStyle();

private:
    void hover (int index);

    std::array<juce::TextButton, 8> cells;
    int hovered = -1;
    bool paintState = false;
    juce::AudioProcessorValueTreeState* state = nullptr;
    std::array<std::unique_ptr<juce::ButtonParameterAttachment>, 8> attachments;
};

// Step on/off of a block.
class StepOnOffPanel : public StepPaintRow
{
public:
    StepOnOffPanel();
    ~StepOnOffPanel() override { dropStyle(); }

private:
    juce::SharedResourcePointer<OrvCLAF_StepOnOffButton> style;
};

// Step slur: the step's note is tied to the next one.
class StepTiePanel : public StepPaintRow
{
public:
    StepTiePanel();
    ~StepTiePanel() override { dropStyle(); }

private:
    juce::SharedResourcePointer<OrvCLAF_StepTieButton> style;
};
