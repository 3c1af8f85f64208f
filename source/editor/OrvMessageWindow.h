#pragma once

#include "editor/VuvEDO2_GuiBase.h"

// The editor's message overlay: a black layer over the whole editor with a coloured panel carrying a short
// text. Any click on it asks the editor to close it; the editor keeps at most one.
class OrvMessageWindow : public VuvEDO2_GuiBase
{
public:
    struct Layout
    {
        juce::Rectangle<int> panel;
        juce::Rectangle<int> text;
        float fontPointHeight;
    };

    static constexpr int maxLines = 10;

    // The window's colours beyond the panel and the text are accepted for the editor's call and not used.
    OrvMessageWindow (const juce::String& text, juce::Colour panelColour, juce::Colour textColour, juce::Colour,
                      juce::Colour, juce::Colour, juce::Colour);

    // The panel is inset by a share of the height on every side, so a wide window keeps a wide panel.
    static Layout layoutFor (juce::Rectangle<int> localBounds);

    // The text's first ten lines: the toolkit's fitted text keeps every line of a text with line breaks, which
    // would run past the panel.
    static juce::String firstLines (const juce::String& text);

    // Replaces the editor's current message (if any) with a new one over the whole editor.
    static void show (juce::Component& editor, std::unique_ptr<OrvMessageWindow>& current, const juce::String& text,
                      const VuvEDO2_Theme& theme);

    // Hides the message and moves it behind the editor's other children; it stays until the next replaces it.
    static void close (OrvMessageWindow* current);

    const juce::String& getText() const noexcept { return text; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    juce::Rectangle<int> textRect, panelRect;
    juce::String text;
    juce::Colour panelColour, textColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvMessageWindow)
};
