/*
 * Popup items and combo boxes in a flat style. drawPopupMenuItem takes its inner rectangle, icon
 * column and font height from ModStyleRules::popupItem. It then cuts that rectangle in a fixed
 * order: the icon or tick column from the left, the sub-menu arrow strip from the right, then a
 * 3-pixel gap. The remainder holds the item text and the right-aligned shortcut. The combo box
 * painting, its font and the placement of its text label are separate overrides; the last reuses
 * getComboBoxFont.
 */
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"

#include "lookandfeel/ModStyleRules.h"
#include "lookandfeel/OrvCLAF_MenuStyles.h"

void OrvMod2_CLAF_FlatMenu::drawPopupMenuItem (juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator,
                                               bool isActive, bool isHighlighted, bool isTicked, bool hasSubMenu,
                                               const juce::String& text, const juce::String& shortcutKeyText,
                                               const juce::Drawable* icon, const juce::Colour* textColour)
{
    if (isSeparator)
    {
        g.setColour (findColour (juce::PopupMenu::textColourId).withAlpha (0.3f));
        // Separators reuse the step-snap menu's line geometry and stop before any text work.
        g.fillRect (OrvCLAF_BcStepSnapMenu::separatorLine (area));
        return;
    }

    // A caller-supplied colour wins over the menu's text colour, but an active highlighted item
    // still switches to the highlighted text colour.
    auto colour = textColour != nullptr ? *textColour : findColour (juce::PopupMenu::textColourId);
    const auto layout = ModStyleRules::popupItem (area);

    if (isHighlighted && isActive)
    {
        g.setColour (findColour (juce::PopupMenu::highlightedBackgroundColourId));
        g.fillRect (area.reduced (1));
        colour = findColour (juce::PopupMenu::highlightedTextColourId);
    }
    else
    {
        // Inactive items draw at half their alpha.
        colour = colour.withMultipliedAlpha (isActive ? 1.0f : 0.5f);
    }

    auto r = layout.inner;
    const auto font = weightFont ("Medium", layout.fontHeight);
    g.setColour (colour);
    g.setFont (font);

    // The icon column is removed from r even when there is no icon or tick, so item texts in one
    // menu start at the same x.
    const auto column = r.removeFromLeft (layout.iconColumn.getWidth()).toFloat();

    // An icon takes the column ahead of the tick.
    if (icon != nullptr)
    {
        icon->drawWithin (g, column, juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize,
                          1.0f);
    }
    else if (isTicked)
    {
        const auto tick = getTickShape (1.0f);
        g.fillPath (tick, tick.getTransformToScaleToFit (column.reduced (0.2f * column.getWidth(), 0.0f), true));
    }

    if (hasSubMenu)
    {
        // The arrow is sized from the popup font's ascent, not the item font. For example, an
        // ascent of 15 gives s = 9: a strip 9 wide, clamped to r, and a chevron 5.4 wide and 9
        // tall.
        const auto s = 0.6f * getPopupMenuFont().getAscent();
        const auto strip = r.removeFromRight (juce::jmin (r.getWidth(), static_cast<int> (s)));
        const auto x = static_cast<float> (strip.getX());
        const auto c = static_cast<float> (r.getCentreY());

        juce::Path arrow;
        arrow.startNewSubPath (x, c - 0.5f * s);
        arrow.lineTo (x + 0.6f * s, c);
        arrow.lineTo (x, c + 0.5f * s);
        g.strokePath (arrow, juce::PathStrokeType (2.0f));
    }

    // Keeps the text 3 pixels clear of the arrow strip or the right edge.
    r.removeFromRight (3);
    g.drawFittedText (text, r, juce::Justification::centredLeft, 1);

    if (shortcutKeyText.isNotEmpty())
    {
        // The shortcut shares the text's rectangle, right-justified, at three quarters of the
        // height and 95 percent width.
        g.setFont (font.withHeight (0.75f * font.getHeight()).withHorizontalScale (0.95f));
        g.drawText (shortcutKeyText, r, juce::Justification::centredRight, true);
    }
}

void OrvMod2_CLAF_FlatMenu::drawComboBox (juce::Graphics& g, int, int, bool, int buttonX, int buttonY, int buttonW,
                                          int buttonH, juce::ComboBox& box)
{
    const auto bounds = box.getLocalBounds();
    g.setColour (box.findColour (juce::ComboBox::backgroundColourId));
    g.fillRoundedRectangle (bounds.toFloat(), 1.0f);
    g.setColour (box.findColour (juce::ComboBox::outlineColourId));
    g.drawRect (bounds, 1);

    const auto x = static_cast<float> (buttonX), y = static_cast<float> (buttonY);
    const auto w = static_cast<float> (buttonW), h = static_cast<float> (buttonH);
    juce::Path arrows;
    // The upward triangle runs from 0.25 down to 0.45 of the button height and the downward one
    // from 0.55 to 0.75, each based on the middle 40 percent of the button width.
    arrows.addTriangle (x + 0.5f * w, y + (0.45f - 0.2f) * h, x + 0.7f * w, y + 0.45f * h, x + 0.3f * w, y + 0.45f * h);
    arrows.addTriangle (x + 0.5f * w, y + (0.55f + 0.2f) * h, x + 0.7f * w, y + 0.55f * h, x + 0.3f * w, y + 0.55f * h);

    // The arrows use 60 percent of the text alpha when the box is enabled and 30 percent when
    // disabled.
    g.setColour (box.findColour (juce::ComboBox::textColourId).withMultipliedAlpha (box.isEnabled() ? 0.6f : 0.3f));
    g.fillPath (arrows);
}

juce::Font OrvMod2_CLAF_FlatMenu::getComboBoxFont (juce::ComboBox& box)
{
    // 63 percent of the box height, rounded. For example, a 24-pixel box gives 15.12, so 15
    // points.
    const auto height = static_cast<float> (juce::roundToInt (0.63f * static_cast<float> (box.getHeight())));
    return weightFont ("SemiBold", height).withPointHeight (height);
}

void OrvMod2_CLAF_FlatMenu::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    label.setBounds (ModStyleRules::comboTextBounds (box.getWidth(), box.getHeight()));
    label.setFont (getComboBoxFont (box));
    label.setJustificationType (juce::Justification::centredLeft);
    // Long choices may narrow to a tenth of their width before being cut.
    label.setMinimumHorizontalScale (0.1f);
}
