/*
 * Draws two combo box looks and the popup items of the second. FlatMenu fills and frames the box,
 * puts two triangles inside the button area the ComboBox passes in, and places its label with
 * textBounds so the text stops short of the right quarter. BcStepSnapMenu only fills the
 * background and centres a label over the whole box. Its popup items take the highlight and
 * separator colours from the default look and feel, and draw everything else in a bold font sized
 * to the row.
 */
#include "lookandfeel/OrvCLAF_MenuStyles.h"

namespace
{
// The up triangle has its apex at 0.25 of the height and its base at 0.45; the down triangle
// mirrors it from 0.75 to 0.55, leaving a gap between them. Both span 0.33 to 0.67 of the width
// around the centre.
juce::Path arrows (float x, float y, float w, float h)
{
    const auto cx = x + 0.5f * w;
    const auto left = x + 0.33f * w;
    const auto right = x + 0.67f * w;

    juce::Path path;
    path.addTriangle (cx, y + 0.25f * h, left, y + 0.45f * h, right, y + 0.45f * h);
    path.addTriangle (cx, y + 0.75f * h, left, y + 0.55f * h, right, y + 0.55f * h);
    return path;
}

float boxHeight (const juce::ComboBox& box) { return static_cast<float> (box.getHeight()); }
} // namespace

void OrvCLAF_FlatMenu::drawComboBox (juce::Graphics& g, int width, int height, bool, int buttonX, int buttonY,
                                     int buttonW, int buttonH, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    // The half-pixel offsets centre the 1 px outline on pixel rows and columns, so it stays sharp
    // and inside the box.
    g.drawRect (
        juce::Rectangle<float> (0.5f, 0.5f, static_cast<float> (width) - 1.0f, static_cast<float> (height) - 1.0f),
        1.0f);

    // The arrows use the text colour dimmed to 0.6 alpha, or to 0.3 while the box is disabled.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows (static_cast<float> (buttonX), static_cast<float> (buttonY), static_cast<float> (buttonW),
                        static_cast<float> (buttonH)));
}

juce::Font OrvCLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The point height is 0.6 of the box height, rounded to a whole number: a 25 px box gives 15.
    return weightFont ("Medium", 1.0f).withPointHeight (static_cast<float> (juce::roundToInt (0.6f * boxHeight (box))));
}

juce::Rectangle<int> OrvCLAF_FlatMenu::textBounds (int width, int height)
{
    // The label starts 2 px in and loses a quarter of the width, so a 100 px box gives a text area
    // 75 px wide ending at 77.
    return { 2, 0, width - juce::roundToInt (0.25f * static_cast<float> (width)), height };
}

void OrvCLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (textBounds (box.getWidth(), box.getHeight()));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
    // A minimum scale of 0.1 lets a long name squeeze hard before the label shortens it.
    label.setMinimumHorizontalScale (0.1f);
}

void OrvCLAF_BcStepSnapMenu::drawComboBox (juce::Graphics& g, int, int, bool, int, int, int, int, juce::ComboBox& box)
{
    g.fillAll (box.findColour (juce::ComboBox::backgroundColourId));
}

juce::Font OrvCLAF_BcStepSnapMenu::getComboBoxFont (juce::ComboBox& box)
{
    // The font height is 0.99 of the box height, rounded: a 20 px box gives 19.8, which rounds to
    // 20.
    return weightFont ("SemiBold", static_cast<float> (juce::roundToInt (0.99f * boxHeight (box))));
}

void OrvCLAF_BcStepSnapMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (box.getLocalBounds());
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centred);
    label.setMinimumHorizontalScale (0.1f);
}

juce::Rectangle<int> OrvCLAF_BcStepSnapMenu::separatorLine (juce::Rectangle<int> area)
{
    const auto r = area.reduced (5, 0);
    // The line sits on the middle row of the area: for a height of 21, 0.5 * 21 - 0.5 = 10, so it
    // lands 10 rows below the top.
    const auto y = r.getY() + juce::roundToInt (0.5f * static_cast<float> (r.getHeight()) - 0.5f);
    return { r.getX(), y, r.getWidth(), 1 };
}

void OrvCLAF_BcStepSnapMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                                bool isActive, bool isHighlighted, bool isTicked, bool,
                                                const juce::String& text, const juce::String&,
                                                const juce::Drawable* icon, const juce::Colour* textColour)
{
    // The highlight colours and the separator follow the editor's base look and feel, installed as default.
    auto& base = juce::LookAndFeel::getDefaultLookAndFeel();

    if (isSeparator)
    {
        g.setColour (base.findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        g.fillRect (separatorLine (area));
        return;
    }

    // A colour passed in by the caller overrides this look and feel's own popup text colour.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    auto r = area.reduced (1);

    // Only active items get a highlight. Inactive items keep their colour at half alpha.
    if (isHighlighted && isActive)
    {
        g.setColour (base.findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (r);
        colour = base.findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        colour = colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    }

    // Horizontal padding is a twentieth of the width, at most 5 px: a 60 px item gets 3 px on each
    // side.
    r.reduce (juce::jmin (5, area.getWidth() / 20), 0);
    g.setColour (colour);
    g.setFont (weightFont ("Bold", static_cast<float> (r.getHeight())));

    // A square column at the left, sized to the shorter side, holds the icon or the tick. Removing
    // it from r leaves the text area to its right.
    const auto column = r.removeFromLeft (juce::jmin (r.getWidth(), r.getHeight())).toFloat();

    if (icon != nullptr)
    {
        icon->drawWithin (g, column, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        // The tick shape is scaled, keeping its proportions, into the column inset by a fifth of
        // its width on each side.
        g.fillPath (tick, tick.getTransformToScaleToFit (column.reduced (0.2f * column.getWidth()), true));
    }

    // The text stops 3 px short of the right edge and stays on one line.
    g.drawFittedText (text, r.withTrimmedRight (3), juce::Justification::centredLeft, 1);
}
