/*
 * Supplies the editor's base look and feel: font lookup routed to the embedded weights, alert
 * windows built and painted with a gradient panel and a glyph-cut icon, bubble, call-out and popup
 * backgrounds, the document window's title bar and its buttons, and two drawing helpers for
 * derived styles. Text goes through weightFont, whose face name is a weight name that
 * getTypefaceForFont later maps to an embedded typeface, so installAsDefault has to run for those
 * names to resolve. Every alert font is scaled from getAlertWindowButtonHeight, so changing that
 * one value rescales all three. The file-local alertIcon hands drawAlertBox both a path and,
 * through a reference, its fill colour.
 */
#include "lookandfeel/OrvCLAF_Base.h"
#include "lookandfeel/TitleBarButtonLayout.h"

#include "lookandfeel/OrvDocumentWindowButton.h"
#include "lookandfeel/OrvEmbeddedFonts.h"

namespace
{
// Left end of the alert's horizontal gradient; the right end is this colour brightened by 0.1.
constexpr juce::uint32 alertColour = 0xff1d4443;
// Text in an alert is shifted right by this many pixels only when an icon is drawn, whatever the
// icon's size.
constexpr int alertIconIndent = 80;

// Builds a rounded triangle for warnings and a disc for every other type, then adds a character's
// outline to the same path. Even-odd filling turns the glyph into a hole through the shape. The
// fill colour goes back through the reference. drawAlertBox calls it only for types other than
// NoIcon.
juce::Path alertIcon (juce::MessageBoxIconType type, juce::Rectangle<int> square, juce::Colour& colour)
{
    juce::Path icon;
    char character = '!';
    const auto r = square.toFloat();

    if (type == juce::MessageBoxIconType::WarningIcon)
    {
        // Apex at the top centre, base along the bottom edge of the square.
        icon.addTriangle (r.getX() + 0.5f * r.getWidth(), r.getY(), r.getRight(), r.getBottom(), r.getX(),
                          r.getBottom());
        icon = icon.createPathWithRoundedCorners (5.0f);
        colour = juce::Colour (0x55ff5555);
    }
    else
    {
        icon.addEllipse (r);
        const auto isInfo = type == juce::MessageBoxIconType::InfoIcon;
        // Info gets 'i'; any other non-warning type, such as a question, gets '?'.
        character = isInfo ? 'i' : '?';
        colour = juce::Colour (isInfo ? 0x605555ff : 0x40b69900);
    }

    juce::GlyphArrangement glyphs;
    // The glyph is fitted on one centred line at 90 % of the square's height, so a 130 px square
    // gets a 117 px font.
    glyphs.addFittedText (juce::Font (r.getHeight() * 0.9f, juce::Font::bold), juce::String::charToString (character),
                          r.getX(), r.getY(), r.getWidth(), r.getHeight(), juce::Justification::centred, 1);
    // createPath appends the glyph outlines to the shape already in the path.
    glyphs.createPath (icon);
    // Even-odd winding is what makes the glyph a cut-out; with non-zero winding it would fill
    // solid into the shape.
    icon.setUsingNonZeroWinding (false);
    return icon;
}
} // namespace

void OrvCLAF_Base::installAsDefault (OrvCLAF_Base& lookAndFeel)
{
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
    juce::Typeface::clearTypefaceCache();
}

juce::Typeface::Ptr OrvCLAF_Base::getTypefaceForFont (const juce::Font& font)
{
    // The font's typeface name is read as a weight name such as "Medium" or "Bold", and its style
    // flags are not consulted here.
    return OrvEmbeddedFonts::typefaceFor (OrvEmbeddedFonts::weightForName (font.getTypefaceName()));
}

juce::Font OrvCLAF_Base::weightFont (const juce::String& faceName, float height)
{
    // Only the face name decides the typeface through getTypefaceForFont; the bold flag does not
    // change which weight is used.
    return { faceName, height, juce::Font::bold };
}

juce::AlertWindow* OrvCLAF_Base::createAlertWindow (const juce::String& title, const juce::String& message,
                                                    const juce::String& button1, const juce::String& button2,
                                                    const juce::String& button3, juce::MessageBoxIconType iconType,
                                                    int numButtons, juce::Component* associatedComponent)
{
    // The caller owns the returned window. Both button fill colours are fully transparent, so the
    // buttons show the alert's painted background.
    auto* window = new juce::AlertWindow (title, message, iconType, associatedComponent);
    window->setColour (juce::TextButton::buttonColourId, juce::Colour (0x00000000));
    window->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0x00000000));

    // With one button, both Return and Escape trigger it, and its result is 0.
    if (numButtons == 1)
    {
        window->addButton (button1, 0, juce::KeyPress (juce::KeyPress::escapeKey),
                           juce::KeyPress (juce::KeyPress::returnKey));
        return window;
    }

    // Each shortcut is the first letter lowercased, with no modifiers, so "Yes" and "No" give 'y'
    // and 'n'. When both letters match, as with "Save" and "Skip", the second button loses its
    // shortcut so one key cannot trigger both buttons.
    const juce::KeyPress shortcut1 (static_cast<int> (juce::CharacterFunctions::toLowerCase (button1[0])), 0, 0);
    juce::KeyPress shortcut2 (static_cast<int> (juce::CharacterFunctions::toLowerCase (button2[0])), 0, 0);

    if (shortcut1 == shortcut2)
        shortcut2 = {};

    if (numButtons == 2)
    {
        // Return triggers button1 and returns 1. Escape triggers button2 and returns 0.
        window->addButton (button1, 1, juce::KeyPress (juce::KeyPress::returnKey), shortcut1);
        window->addButton (button2, 0, juce::KeyPress (juce::KeyPress::escapeKey), shortcut2);
    }
    else if (numButtons == 3)
    {
        // With three buttons the results are 1, 2 and 0. Return is not bound, and only button3
        // answers Escape. Any count other than 1 to 3 leaves the window without buttons.
        window->addButton (button1, 1, shortcut1);
        window->addButton (button2, 2, shortcut2);
        window->addButton (button3, 0, juce::KeyPress (juce::KeyPress::escapeKey));
    }

    return window;
}

void OrvCLAF_Base::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>& textArea,
                                 juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds();
    const auto midY = 0.5f * static_cast<float> (bounds.getHeight());

    // The opaque black fill comes first, so any transparency in the gradient is seen over black.
    g.fillAll (juce::Colour (0xff000000));
    // The gradient runs from x 0 to 1.2 times the width at mid-height, so the right edge never
    // reaches the full brightened colour. With a width of 400 it ends at 480, and x 400 is about
    // 83 % of the way.
    g.setGradientFill ({ juce::Colour (alertColour), static_cast<float> (bounds.getX()), midY,
                         juce::Colour (alertColour).brighter (0.1f),
                         static_cast<float> (static_cast<int> (1.2f * static_cast<float> (bounds.getWidth()))), midY,
                         false });
    g.fillRect (bounds);

    // The icon is 20 px more than the alert's height, capped at 130. A 90 px alert gives 110, and
    // a 200 px alert gives 130.
    auto iconSize = juce::jmin (bounds.getHeight() + 20, 130);

    // With extra components or three buttons, the icon is also held to the text area's height plus
    // 50.
    if (alert.containsAnyExtraComponents() || alert.getNumButtons() > 2)
        iconSize = juce::jmin (iconSize, textArea.getHeight() + 50);

    auto indent = 0;

    if (alert.getAlertType() != juce::MessageBoxIconType::NoIcon)
    {
        // The icon is pushed up and left by a tenth of its size, so part of it runs off the
        // corner. A 130 px icon gives an offset of -13.
        const auto offset = iconSize / -10;
        juce::Colour colour;
        const auto icon = alertIcon (alert.getAlertType(), { offset, offset, iconSize, iconSize }, colour);
        g.setColour (colour);
        g.fillPath (icon);
        indent = alertIconIndent;
    }

    // The layout carries its own run colours (the alert's text colour), so the 80 % shows through a layer.
    g.beginTransparencyLayer (0.8f);
    textLayout.draw (g, textArea.withTrimmedLeft (indent).toFloat());
    g.endTransparencyLayer();
}

int OrvCLAF_Base::getAlertBoxWindowFlags()
{
    // The flags leave out a title bar, so the alert shows only what drawAlertBox paints, with a
    // taskbar entry and a drop shadow.
    return juce::ComponentPeer::windowAppearsOnTaskbar | juce::ComponentPeer::windowHasDropShadow;
}

// The fonts below are derived from these 28 px: the title at 16.24 pt, the message at 15.96 pt and
// the general font at 11.2 pt.
int OrvCLAF_Base::getAlertWindowButtonHeight() { return 28; }

juce::Font OrvCLAF_Base::getAlertWindowTitleFont()
{
    // The height given to weightFont is replaced at once by a point height.
    return weightFont ("Medium", 1.0f).withPointHeight (0.58f * static_cast<float> (getAlertWindowButtonHeight()));
}

juce::Font OrvCLAF_Base::getAlertWindowMessageFont()
{
    return weightFont ("Medium", 1.0f).withPointHeight (0.57f * static_cast<float> (getAlertWindowButtonHeight()));
}

juce::Font OrvCLAF_Base::getAlertWindowFont()
{
    return weightFont ("Medium", 1.0f).withPointHeight (0.4f * static_cast<float> (getAlertWindowButtonHeight()));
}

void OrvCLAF_Base::drawBubble (juce::Graphics& g, juce::BubbleComponent& bubble, const juce::Point<float>& tip,
                               const juce::Rectangle<float>& body)
{
    // The body is shrunk by half a pixel, and the path uses zero corner size and zero arrow base.
    // The translucent black layer goes under the background colour, so a partly transparent
    // background comes out darkened.
    const auto shrunk = body.reduced (0.5f);
    juce::Path path;
    path.addBubble (shrunk, shrunk, tip, 0.0f, 0.0f);

    g.setColour (juce::Colours::black.withAlpha (0.11f));
    g.fillPath (path);
    g.setColour (bubble.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (bubble.findColour (juce::BubbleComponent::outlineColourId));
    // The outline is 5 % of the body height, but never under 1 px: a 40 px body gets 2 px.
    g.strokePath (path, juce::PathStrokeType (juce::jmax (1.0f, 0.05f * body.getHeight())));
}

void OrvCLAF_Base::drawPopupMenuBackground (juce::Graphics& g, int, int)
{
    // Fills with this look and feel's popup colour rather than the menu's own, and ignores the
    // passed size.
    g.fillAll (findColour (juce::PopupMenu::backgroundColourId));
}

juce::Font OrvCLAF_Base::getSliderPopupFont (juce::Slider& slider)
{
    // 28 % of the slider's height, rounded: a 50 px slider gets a 14 px popup font.
    return weightFont ("Bold", static_cast<float> (juce::roundToInt (static_cast<float> (slider.getHeight()) * 0.28f)));
}

void OrvCLAF_Base::drawDocumentWindowTitleBar (juce::DocumentWindow& window, juce::Graphics& g, int w, int h,
                                               int titleSpaceX, int titleSpaceW, const juce::Image* icon,
                                               bool drawTitleTextOnLeft)
{
    // A bar with zero width or height draws nothing.
    if (w * h == 0)
        return;

    g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::widgetBackground));
    g.fillAll();

    if (icon != nullptr)
    {
        // The icon is sized from a plain font at 65 % of the bar height. iconW keeps the image's
        // aspect plus 4 px. With h 30 the font is 19.5, so iconH is 19, and a 64 by 64 image gets
        // iconW 23.
        const juce::Font measuring (static_cast<float> (h) * 0.65f, juce::Font::plain);
        const auto iconH = static_cast<int> (measuring.getHeight());
        const auto iconW = icon->getWidth() * iconH / icon->getHeight() + 4;
        const auto textW = juce::jmin (titleSpaceW, measuring.getStringWidth (window.getName()) + iconW);
        // The icon starts at the left of the title space or is centred with the name's width, and
        // is then pulled back left if icon plus name would pass the end of the title space.
        auto iconX = drawTitleTextOnLeft ? titleSpaceX : juce::jmax (titleSpaceX, (w - textW) / 2);

        if (iconX + textW > titleSpaceX + titleSpaceW)
            iconX = titleSpaceX + titleSpaceW - textW;

        // An inactive window's icon is drawn at 60 % opacity.
        g.setOpacity (window.isActiveWindow() ? 1.0f : 0.6f);
        g.drawImageWithin (*icon, iconX, (h - iconH) / 2, iconW, iconH, juce::RectanglePlacement::centred, false);
    }

    // An explicit text colour on the window or on this style wins; otherwise the scheme's default
    // text colour is used.
    if (window.isColourSpecified (juce::DocumentWindow::textColourId)
        || isColourSpecified (juce::DocumentWindow::textColourId))
        g.setColour (window.findColour (juce::DocumentWindow::textColourId));
    else
        g.setColour (getCurrentColourScheme().getUIColour (ColourScheme::defaultText));

    // The font is 75 % of one pixel less than the bar height: a 30 px bar gives 21.75.
    g.setFont (weightFont ("Medium", h > 0 ? 0.75f * static_cast<float> (h - 1) : 0.0f));

    // The title stays within the middle 40 % of the bar.
    const auto x = static_cast<int> (0.3f * static_cast<float> (w));
    // The name is fitted on one line and may be squeezed to half its width before it is cut short.
    g.drawFittedText (window.getName(), x, 0, juce::jmax (w - 2 * x, 0), juce::jmax (h - 1, 0),
                      juce::Justification::centred, 1, 0.5f);
}

juce::Button* OrvCLAF_Base::createDocumentWindowButton (int buttonType)
{
    constexpr auto thickness = 0.15f;
    juce::Path shape;

    if (buttonType == juce::DocumentWindow::closeButton)
    {
        shape.addLineSegment ({ 0.0f, 0.0f, 1.0f, 1.0f }, thickness);
        shape.addLineSegment ({ 1.0f, 0.0f, 0.0f, 1.0f }, thickness);
        return new LookAndFeel_V4_DocumentWindowButton ("close", juce::Colour (0xffd83473), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::minimiseButton)
    {
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);
        return new LookAndFeel_V4_DocumentWindowButton ("minimise", juce::Colour (0xffaa8811), shape, shape);
    }

    if (buttonType == juce::DocumentWindow::maximiseButton)
    {
        shape.addLineSegment ({ 0.5f, 0.0f, 0.5f, 1.0f }, thickness);
        shape.addLineSegment ({ 0.0f, 0.5f, 1.0f, 0.5f }, thickness);

        // The second shape for the maximise button is an open corner with an overlapping square in
        // a 100-unit box. It is stroked 30 units wide, and the stroke outline replaces the path.
        juce::Path fullscreen;
        fullscreen.startNewSubPath (45.0f, 100.0f);
        fullscreen.lineTo (0.0f, 100.0f);
        fullscreen.lineTo (0.0f, 0.0f);
        fullscreen.lineTo (100.0f, 0.0f);
        fullscreen.lineTo (100.0f, 45.0f);
        fullscreen.addRectangle (45.0f, 45.0f, 100.0f, 100.0f);
        juce::PathStrokeType (30.0f).createStrokedPath (fullscreen, fullscreen);
        return new LookAndFeel_V4_DocumentWindowButton ("maximise", juce::Colour (0xff0a830a), shape, fullscreen);
    }

    // Any other button type gets no button.
    return nullptr;
}

void OrvCLAF_Base::positionDocumentWindowButtons (juce::DocumentWindow& window, int titleBarX, int titleBarY, int,
                                                  int titleBarH, juce::Button* minimiseButton,
                                                  juce::Button* maximiseButton, juce::Button* closeButton, bool)
{
    // The close button sits at the left end whichever side the window asks for. The toolkit's Standalone
    // window keeps its "Options" button there itself, 8 px in and 60 px wide, and places it after this
    // runs: the others line up after it.
    constexpr int standaloneOptionsRight = 8 + 60;
    // Stays 0 without an "Options" child. With one, it is at least 68, even when that child
    // reports a smaller right edge, as it does before it is laid out.
    auto keptRight = 0;

    for (auto* child : window.getChildren())
        if (dynamic_cast<juce::Button*> (child) != nullptr && child->getName() == "Options")
            keptRight = juce::jmax (standaloneOptionsRight, child->getRight());

    auto position = 0;

    // Slots go in the fixed order close, minimise, maximise. Only buttons that exist take a slot,
    // so a missing button leaves no gap.
    for (auto* button : { closeButton, minimiseButton, maximiseButton })
        if (button != nullptr)
            button->setBounds (titleBarButtonBounds (titleBarX, titleBarY, titleBarH, keptRight, position++));
}

void OrvCLAF_Base::drawCallOutBoxBackground (juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                             juce::Image& cachedImage)
{
    // The shadow is rendered only when the cache is empty, at the box's size at that moment; later
    // paints reuse it.
    if (cachedImage.isNull())
    {
        cachedImage = { juce::Image::ARGB, box.getWidth(), box.getHeight(), true };
        juce::Graphics shadow (cachedImage);
        juce::DropShadow (juce::Colours::black, 8, { 0, 2 }).drawForPath (shadow, path);
    }

    // An opaque colour makes the cached shadow image draw at full opacity.
    g.setColour (juce::Colours::black);
    g.drawImageAt (cachedImage, 0, 0);
    g.setColour (box.findColour (juce::BubbleComponent::backgroundColourId));
    g.fillPath (path);
    g.setColour (box.findColour (juce::BubbleComponent::outlineColourId));
    g.strokePath (path, juce::PathStrokeType (2.5f));
}

void OrvCLAF_Base::drawText (juce::Graphics& g, const juce::String& text, const juce::String& faceName,
                             juce::Rectangle<float> area, float heightRatio, juce::Colour colour,
                             juce::Justification justification) const
{
    juce::GlyphArrangement glyphs;
    // The font height is heightRatio times the area's height, so a 20 px area at 0.8 gives 16. The
    // text stays on one line and may be squeezed to half its width.
    glyphs.addFittedText (weightFont (faceName, heightRatio * area.getHeight()), text, area.getX(), area.getY(),
                          area.getWidth(), area.getHeight(), justification, 1, 0.5f);
    g.setColour (colour);
    glyphs.draw (g);
}

void OrvCLAF_Base::drawForcusLinePath (juce::Path& path, juce::Rectangle<float> area, float lengthRatio) const
{
    // The arm length comes from the height alone, but it is used along both axes. A 40 by 100 area
    // at 0.25 gets 25 px arms.
    const auto l = lengthRatio * area.getHeight();
    const auto left = area.getX(), top = area.getY(), right = area.getRight(), bottom = area.getBottom();

    // The path is cleared first, so the caller can reuse one Path on every paint.
    path.clear();
    path.startNewSubPath (left, top + l);
    path.lineTo (left, top);
    path.lineTo (left + l, top);
    path.startNewSubPath (left, bottom - l);
    path.lineTo (left, bottom);
    path.lineTo (left + l, bottom);
    path.startNewSubPath (right, top + l);
    path.lineTo (right, top);
    path.lineTo (right - l, top);
    path.startNewSubPath (right, bottom - l);
    path.lineTo (right, bottom);
    path.lineTo (right - l, bottom);
}
