#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drag icon of the recorder panel: a press writes the finished take as a MIDI file and drags that file out
// of the window, onto a host track.
class DdMidiFileItem : public juce::Component, public juce::DragAndDropContainer, public juce::SettableTooltipClient
{
public:
    DdMidiFileItem (const juce::String& name, juce::Colour iconColour);

    void paint (juce::Graphics& g) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent&) override {}

    // Writes the take through the editor and starts the external drag of the file; false when nothing was
    // dragged. A take that cannot be written is reported in the editor's message window.
    bool offerTake();

private:
    juce::Colour iconColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DdMidiFileItem)
};
