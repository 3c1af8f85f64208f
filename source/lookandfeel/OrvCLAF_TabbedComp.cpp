/*
 * Draws the tab bar. Each tab's width comes from StyleRules::tabBestWidth applied to the measured
 * text. drawTabButton fills the tab's area, outlines its top and sides, and draws text laid out by
 * createTabTextLayout in the colour chosen by tabTextColour. drawTabAreaBehindFrontButton adds a
 * soft shadow and the bar's bottom line, which closes the tabs' open bottom edges.
 */
#include "lookandfeel/OrvCLAF_TabbedComp.h"

#include "lookandfeel/StyleRules.h"

// A negative overlap sets the tabs apart instead of overlapping them.
int OrvCLAF_TabbedComp::getTabButtonOverlap (int) { return -1; }

int OrvCLAF_TabbedComp::getTabButtonSpaceAroundImage() { return 0; }

int OrvCLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // The width is measured in the default typeface at 0.6 of the tab depth, using the text with
    // its surrounding spaces trimmed.
    const juce::Font font (0.6f * static_cast<float> (tabDepth));
    return StyleRules::tabBestWidth (font.getStringWidth (button.getButtonText().trim()), tabDepth);
}

juce::Colour OrvCLAF_TabbedComp::tabTextColour (juce::TabBarButton& button, bool isMouseOver, bool isMouseDown) const
{
    const auto id =
        button.isFrontTab() ? juce::TabbedButtonBar::frontTextColourId : juce::TabbedButtonBar::tabTextColourId;
    auto& bar = button.getTabbedButtonBar();

    // The colour is taken from the bar first, then from this look and feel. Only if neither sets
    // it is the colour derived from the tab background.
    if (bar.isColourSpecified (id))
        return bar.findColour (id);

    if (isColourSpecified (id))
        return findColour (id);

    // The derived colour contrasts with the tab background, at alpha 0.3 when disabled, 1.0 when
    // hovered or pressed, and 0.8 otherwise.
    const auto alpha = ! button.isEnabled() ? 0.3f : (isMouseOver || isMouseDown ? 1.0f : 0.8f);
    return button.getTabBackgroundColour().contrasting().withMultipliedAlpha (alpha);
}

void OrvCLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                        bool isMouseDown)
{
    const auto area = button.getActiveArea();
    const auto background = button.getTabBackgroundColour();

    // A toggled-on tab keeps its background colour; the others are drawn brighter by 0.15.
    g.setColour (button.getToggleState() ? background : background.brighter (0.15f));
    g.fillRect (area);

    g.setColour (button.findColour (juce::TabbedButtonBar::tabOutlineColourId, true));
    // Lines are drawn along the top and both sides only; the bottom is left open.
    g.fillRect (area.getX(), area.getY(), area.getWidth(), 1);
    g.fillRect (area.getX(), area.getY(), 1, area.getHeight());
    g.fillRect (area.getRight() - 1, area.getY(), 1, area.getHeight());

    const auto textArea = button.getTextArea().toFloat();
    juce::TextLayout layout;
    createTabTextLayout (button, textArea.getWidth(), textArea.getHeight(),
                         tabTextColour (button, isMouseOver, isMouseDown), layout);

    // The saved state undoes the translation once the layout has been drawn.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (juce::AffineTransform::translation (textArea.getX(), textArea.getY()));
    layout.draw (g, { textArea.getWidth(), textArea.getHeight() });
}

void OrvCLAF_TabbedComp::createTabTextLayout (const juce::TabBarButton& button, float length, float depth,
                                              juce::Colour colour, juce::TextLayout& layout)
{
    auto font = weightFont ("Bold", 0.75f * depth);
    // The text is underlined while the tab button has keyboard focus.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, colour);
    // The layout wraps to the text area's width, and the text is centred.
    layout.createLayout (text, length);
}

void OrvCLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar& bar, juce::Graphics& g, int w, int h)
{
    const auto shadowTop = static_cast<int> (0.85f * static_cast<float> (h));
    const auto fh = static_cast<float> (h);

    // The gradient runs from faint black at the bottom, 0.08 alpha when enabled and 0.04 when
    // disabled, to transparent at 0.85 of the height.
    g.setGradientFill ({ juce::Colours::black.withAlpha (bar.isEnabled() ? 0.08f : 0.04f), 0.0f, fh,
                         juce::Colours::transparentBlack, 0.0f, 0.85f * fh, false });
    // For a height of 30, the shadow covers rows 25 to 30, grown by 2 px on every side.
    g.fillRect (juce::Rectangle<int> (0, shadowTop, w, h - shadowTop).expanded (2));

    g.setColour (bar.findColour (juce::TabbedButtonBar::tabOutlineColourId));
    // A 1 px outline-coloured line runs along the bar's bottom row.
    g.fillRect (0, h - 1, w, 1);
}
