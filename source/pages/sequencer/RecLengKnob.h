#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// The record-length knob: a number box that cannot be dragged; a press opens a typed entry beside it.
class RecLengKnob : public juce::Slider, private juce::Timer
{
public:
    RecLengKnob();
    ~RecLengKnob() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}
    void mouseMove (const juce::MouseEvent&) override {}
    void mouseUp (const juce::MouseEvent&) override {}
    void mouseEnter (const juce::MouseEvent&) override { repaint(); }
    void mouseExit (const juce::MouseEvent&) override { repaint(); }

    // Opens the entry in a call-out over the editor; nothing opens outside an editor.
    void openResetCountWndw();

    // The text of a record length: whole bars, "----" for 0 (the longest take).
    static juce::String lengthText (double value);

    // The state the knob's attachment writes into, so that a typed length is one undo step.
    void setBoundState (juce::AudioProcessorValueTreeState* state) noexcept { boundState = state; }
    juce::AudioProcessorValueTreeState* getBoundState() const noexcept { return boundState; }

private:
    void timerCallback() override;

    juce::AudioProcessorValueTreeState* boundState = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RecLengKnob)
};

// The typed entry of the record length, shown in a call-out box that owns it.
class OrvRecLengCountWndw : public juce::Component
{
public:
    OrvRecLengCountWndw (const juce::String& prompt, juce::Colour background, juce::Colour text, RecLengKnob& knob);

    void paint (juce::Graphics& g) override;
    void resized() override;

    // The return key: a number sets the knob, clamped to 0..128, and closes; any other text (a typo, an empty
    // text, "nan") only closes, so the length stays. Escape closes without a change too.
    void commitEntry();

    juce::TextEditor& getEditor() noexcept { return editor; }

private:
    void closeCallOut();

    juce::String prompt;
    juce::Colour backgroundColour, textColour;
    juce::TextEditor editor;
    juce::Component::SafePointer<RecLengKnob> knob;
    juce::Rectangle<int> promptArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvRecLengCountWndw)
};
