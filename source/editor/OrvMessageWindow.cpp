/*
 * Draws the message overlay and gives the editor static helpers to open and close it. show builds
 * a new window, replaces the editor's current one, sizes it to the editor and raises it. resized
 * caches the panel and text rectangles that paint draws into. A click asks the editor, found as a
 * hub, to close the window.
 */
#include "editor/OrvMessageWindow.h"

#include "editor/OrvEditorHub.h"
#include "lookandfeel/OrvCLAF_Base.h"

namespace
{
int truncatedShare (int size, float share) { return static_cast<int> (static_cast<float> (size) * share); }

// Shrinks the area on every side, clamping width and height at 0, so a small window gives an empty
// rectangle.
juce::Rectangle<int> insetRectangle (juce::Rectangle<int> area, int inset)
{
    return { area.getX() + inset, area.getY() + inset, juce::jmax (0, area.getWidth() - 2 * inset),
             juce::jmax (0, area.getHeight() - 2 * inset) };
}
} // namespace

OrvMessageWindow::OrvMessageWindow (const juce::String& message, juce::Colour panel, juce::Colour textCol, juce::Colour,
                                    juce::Colour, juce::Colour, juce::Colour)
    : text (message)
    , panelColour (panel)
    , textColour (textCol)
{
}

OrvMessageWindow::Layout OrvMessageWindow::layoutFor (juce::Rectangle<int> localBounds)
{
    // For 960 by 605 the panel inset is 211, giving {211, 211, 538, 183}. The text inset is 27,
    // giving 484 by 129, trimmed by 12 to 117 tall, with a font 18.72 points high.
    const auto panel = insetRectangle (localBounds, truncatedShare (localBounds.getHeight(), 0.35f));
    auto textArea = insetRectangle (panel, truncatedShare (panel.getHeight(), 0.15f));
    textArea.setHeight (juce::jmax (0, textArea.getHeight() - truncatedShare (textArea.getHeight(), 0.1f)));
    return { panel, textArea, 0.16f * static_cast<float> (textArea.getHeight()) };
}

juce::String OrvMessageWindow::firstLines (const juce::String& message)
{
    auto lines = juce::StringArray::fromLines (message);
    // removeRange clips the range to the array, so a text of ten lines or fewer comes back
    // unchanged.
    lines.removeRange (maxLines, lines.size());
    return lines.joinIntoString ("\n");
}

void OrvMessageWindow::show (juce::Component& editor, std::unique_ptr<OrvMessageWindow>& current,
                             const juce::String& message, const VuvEDO2_Theme& theme)
{
    const auto black = juce::Colour (0xff000000);
    // Assigning destroys the previous window, if any, once the new one exists; toFront (false)
    // leaves keyboard focus where it was.
    current =
        std::make_unique<OrvMessageWindow> (message, theme.colour (15), theme.colour (16), black, black, black, black);
    current->setBounds (editor.getLocalBounds());
    editor.addAndMakeVisible (*current);
    current->toFront (false);
}

void OrvMessageWindow::close (OrvMessageWindow* current)
{
    if (current == nullptr)
        return;

    current->setVisible (false);
    current->toBack();
}

void OrvMessageWindow::mouseDown (const juce::MouseEvent&)
{
    if (auto* hub = OrvEditorHub::findHub (*this))
        hub->closeMessageWndw();
}

void OrvMessageWindow::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff000000));
    g.setColour (panelColour);
    g.fillRect (panelRect);

    // Ten lines at this size can still be taller than the panel; none of them spills onto the black layer.
    const auto layout = layoutFor (getLocalBounds());
    g.reduceClipRegion (panelRect);
    g.setColour (textColour);
    g.setFont (OrvCLAF_Base::weightFont ("SemiBold", 1.0f).withPointHeight (layout.fontPointHeight));
    g.drawFittedText (firstLines (text), textRect, juce::Justification::centred, maxLines, 0.1f);
}

void OrvMessageWindow::resized()
{
    guiBounds = getLocalBounds();
    // Cached here; paint recomputes only the font height from the same layout.
    const auto layout = layoutFor (guiBounds);
    panelRect = layout.panel;
    textRect = layout.text;
}
