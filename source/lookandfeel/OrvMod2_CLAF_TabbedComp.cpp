/*
 * Lays out and draws a modulator slot's kind tabs. The best width measures the trimmed text in a
 * font 1.2 times the tab depth. That width goes to ModStyleRules together with the length along
 * the bar of any extra component. Drawing fills the active area and builds a centred text layout
 * through createTabTextLayout in unrotated length-by-depth space. It then transforms that layout
 * into place, rotating it for bars at the left or right.
 */
#include "lookandfeel/OrvMod2_CLAF_TabbedComp.h"

#include "lookandfeel/ModStyleRules.h"

int OrvMod2_CLAF_TabbedComp::getTabButtonBestWidth (juce::TabBarButton& button, int tabDepth)
{
    // This measuring font differs from the 0.75-depth font that createTabTextLayout draws with.
    const juce::Font font (1.2f * static_cast<float> (tabDepth));
    auto extraLength = 0;

    // An extra component counts by its size along the bar: its height on a vertical bar, its width
    // on a horizontal one.
    if (auto* extra = button.getExtraComponent())
        extraLength = button.getTabbedButtonBar().isVertical() ? extra->getHeight() : extra->getWidth();

    return ModStyleRules::tabBestWidth (font.getStringWidth (button.getButtonText().trim()), tabDepth, extraLength);
}

void OrvMod2_CLAF_TabbedComp::drawTabButton (juce::TabBarButton& button, juce::Graphics& g, bool isMouseOver,
                                             bool isMouseDown)
{
    const auto background = button.getTabBackgroundColour();
    // The front tab keeps the plain background; the other tabs are brightened by 0.08.
    g.setColour (button.getToggleState() ? background : background.brighter (0.08f));
    g.fillRect (button.getActiveArea());

    const auto textArea = button.getTextArea().toFloat();
    const auto orientation = button.getTabbedButtonBar().getOrientation();
    const auto vertical = button.getTabbedButtonBar().isVertical();
    // Length runs along the bar and depth across it, so on vertical bars the text area's width and
    // height swap roles.
    const auto length = vertical ? textArea.getHeight() : textArea.getWidth();
    const auto depth = vertical ? textArea.getWidth() : textArea.getHeight();

    juce::TextLayout layout;
    createTabTextLayout (button, length, depth, tabTextColour (button, isMouseOver, isMouseDown), layout);

    auto transform = juce::AffineTransform::translation (textArea.getX(), textArea.getY());

    // Right-hand tabs turn the text a quarter turn clockwise about the text area's top right;
    // left-hand tabs turn it the other way about the bottom left. Top and bottom tabs only
    // translate.
    if (orientation == juce::TabbedButtonBar::TabsAtRight)
        transform = juce::AffineTransform::rotation (juce::MathConstants<float>::halfPi)
                        .translated (textArea.getRight(), textArea.getY());
    else if (orientation == juce::TabbedButtonBar::TabsAtLeft)
        transform = juce::AffineTransform::rotation (-juce::MathConstants<float>::halfPi)
                        .translated (textArea.getX(), textArea.getBottom());

    // The saved state is restored at scope exit, so the rotation does not leak into later
    // painting.
    juce::Graphics::ScopedSaveState state (g);
    g.addTransform (transform);
    layout.draw (g, { length, depth });
}

void OrvMod2_CLAF_TabbedComp::createTabTextLayout (const juce::TabBarButton& button, float length, float depth,
                                                   juce::Colour colour, juce::TextLayout& layout)
{
    juce::Font font (0.75f * depth);
    // Keyboard focus underlines the label.
    font.setUnderline (button.hasKeyboardFocus (false));

    juce::AttributedString text;
    text.setJustification (juce::Justification::centred);
    text.append (button.getButtonText().trim(), font, colour);
    // The tab length is the wrapping width, and centred justification centres each line within it.
    layout.createLayout (text, length);
}

void OrvMod2_CLAF_TabbedComp::drawTabAreaBehindFrontButton (juce::TabbedButtonBar&, juce::Graphics&, int, int) {}
