#pragma once

#include "pages/modulation/OrvMod2_GuiBase.h"

#include <deque>

// The sweep that the three modulator scopes share: values of the slot's display value [0] are queued and
// drawn as a trace from left to right over 130 steps, bright around its head and faded elsewhere.
class OrvModScopeBase : public OrvMod2_GuiBase
{
public:
    static constexpr int lastStep = 129;

    struct Kind
    {
        float marginY;           // drawing-area margin, a fraction of the height on each side
        float strokeFraction;    // stroke thickness, a fraction of the height (at least 1)
        size_t valuesPerDraw;    // queued values that make a redraw
        bool restartOnResize;    // a resize starts a new sweep at the next value
        bool rebuildOnResize;    // a resize rebuilds the drawables at once
        float cornerRadius;      // the trace's corners are rounded by this much, 0 for none
    };

    explicit OrvModScopeBase (const Kind& kind);
    ~OrvModScopeBase() override;

    // Binds the scope to display value [0] of its page's slot; nothing happens outside an editor.
    void tryToGetDispSrcValue() override;
    void valueChanged (juce::Value& value) override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    juce::Colour getTraceColour() const noexcept { return traceColour; }
    const juce::Path& getTrace() const noexcept { return trace; }
    juce::Rectangle<float> getDrawingArea() const noexcept { return drawingArea; }
    juce::Rectangle<float> getBand() const noexcept { return band; }
    int getStep() const noexcept { return step; }
    float getStrokeThickness() const noexcept { return strokeThickness; }
    const juce::Value& getDisplayValue() const noexcept { return displayValue; }

protected:
    void setTraceColour (juce::Colour colour);
    void setBackdropColour (juce::Colour colour);

private:
    void handleWaveDisp();
    void updateDrawable();

    const Kind kind;
    const juce::Colour backgroundColour;
    juce::Colour traceColour { juce::Colours::white };
    bool newSubPath = true;
    bool restart = false;
    juce::Rectangle<float> band;
    int step = 0;
    juce::Path trace;
    juce::Value displayValue;
    juce::Rectangle<float> drawingArea;
    float strokeThickness = 1.0f;
    juce::ColourGradient bandGradient;
    std::deque<float> queue;
    juce::DrawablePath backdrop, traceOutline;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvModScopeBase)
};

// The LFO page's scope: four values make a redraw; its backdrop is tinted with the slot colour.
class OrvLFO2_WaveDispPanel : public OrvModScopeBase
{
public:
    OrvLFO2_WaveDispPanel();
    // The trace takes the slot colour brightened by 0.1, the backdrop a faint tint of it.
    void setSlotColour (juce::Colour slotColour);
};

// The probability-LFO page's scope: four values make a redraw; a resize keeps the running sweep.
class OrvProbLFO_WaveDispPanel : public OrvModScopeBase
{
public:
    OrvProbLFO_WaveDispPanel();
    void setWaveColour (juce::Colour colour) { setTraceColour (colour); }
};

// The sample-and-hold page's scope: every value redraws, with the trace's corners rounded.
class OrvSah_WaveDispPanel : public OrvModScopeBase
{
public:
    OrvSah_WaveDispPanel();
    void setWaveColour (juce::Colour colour) { setTraceColour (colour); }
};
