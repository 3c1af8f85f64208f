/*
 * Checks the base look-and-feel's metrics and drawing through the StyleTest fixture's `base`
 * object. It covers alert windows, bubbles, title bars, the close button, focus brackets and
 * call-out boxes. Most tests render with paintInto into an image of a fixed size. They then probe
 * single pixels with EXPECT_PIXEL or count pixels near a colour with countPixels, so each expected
 * colour pins down one drawing rule. The helpers below find alert buttons by their order, supply a
 * bubble with no content of its own, and reduce a path to its corner points.
 */
#include "lookandfeel/OrvDocumentWindowButton.h"
#include "support/StyleCanvas.h"

namespace
{
// Returns the TextButton at position `index` among the window's TextButton children, in child
// order, or nullptr when there are fewer buttons than that; children of other types are skipped
// and do not advance the count.
juce::TextButton* alertButton (juce::AlertWindow& window, int index)
{
    // The post-increment compares the count as it stood before this button, so index 0 matches the
    // first button found.
    auto found = 0;

    for (auto* child : window.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (found++ == index)
                return button;

    return nullptr;
}

// A bubble whose content is a fixed 10 by 10 and paints nothing, so any ink in the bubble test
// comes from drawBubble alone.
struct PlainBubble : juce::BubbleComponent
{
    void getContentSize (int& width, int& height) override { width = height = 10; }
    void paintContent (juce::Graphics&, int, int) override {}
};

// Lists the end points of the path's startNewSubPath and lineTo elements in order. Close and curve
// elements add nothing, so for straight polylines the result is exactly their corners.
std::vector<juce::Point<float>> subPathPoints (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;

    for (juce::Path::Iterator it (path); it.next();)
        if (it.elementType == juce::Path::Iterator::startNewSubPath || it.elementType == juce::Path::Iterator::lineTo)
            points.emplace_back (it.x1, it.y1);

    return points;
}
} // namespace

using BaseLookAndFeel = StyleTest;

TEST_F (BaseLookAndFeel, AlertMetricsAndFonts)
{
    // Exact values pin the look-and-feel's constants, so a changed metric fails here before any
    // drawing test does.
    EXPECT_EQ (base->getAlertBoxWindowFlags(), 257);
    EXPECT_EQ (base->getAlertWindowButtonHeight(), 28);
    EXPECT_NEAR (base->getAlertWindowTitleFont().getHeightInPoints(), 16.24f, 0.01f);
    EXPECT_NEAR (base->getAlertWindowMessageFont().getHeightInPoints(), 15.96f, 0.01f);
    EXPECT_NEAR (base->getAlertWindowFont().getHeightInPoints(), 11.2f, 0.01f);
    EXPECT_EQ (base->getAlertWindowTitleFont().getTypefaceName(), "Medium");

    juce::Slider slider;
    slider.setSize (50, 50);
    EXPECT_EQ (base->getSliderPopupFont (slider).getHeight(), 14.0f);
    EXPECT_EQ (base->getSliderPopupFont (slider).getTypefaceName(), "Bold");
}

TEST_F (BaseLookAndFeel, TwoAlertButtonsWithOneInitialGiveTheLetterToTheFirstOnly)
{
    // Both button texts start with S. Only the first button is expected to take the 's' shortcut,
    // plus Return; the second keeps only Escape.
    std::unique_ptr<juce::AlertWindow> window (
        base->createAlertWindow ("Overwrite", "Overwrite existing file?", "Save", "Skip", {},
                                 juce::MessageBoxIconType::QuestionIcon, 2, nullptr));

    auto* first = alertButton (*window, 0);
    auto* second = alertButton (*window, 1);
    ASSERT_NE (first, nullptr);
    ASSERT_NE (second, nullptr);
    EXPECT_TRUE (first->isRegisteredForShortcut (juce::KeyPress ('s')));
    EXPECT_TRUE (first->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::returnKey)));
    EXPECT_FALSE (second->isRegisteredForShortcut (juce::KeyPress ('s')));
    EXPECT_TRUE (second->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
    // The window's button colour is expected to be fully transparent.
    EXPECT_EQ (window->findColour (juce::TextButton::buttonColourId), juce::Colour (0x00000000));

    // With three buttons the middle one, "No", gets its own initial, and Escape moves to the last
    // button.
    std::unique_ptr<juce::AlertWindow> three (
        base->createAlertWindow ("t", "m", "Yes", "No", "Cancel", juce::MessageBoxIconType::NoIcon, 3, nullptr));
    EXPECT_TRUE (alertButton (*three, 1)->isRegisteredForShortcut (juce::KeyPress ('n')));
    EXPECT_TRUE (alertButton (*three, 2)->isRegisteredForShortcut (juce::KeyPress (juce::KeyPress::escapeKey)));
}

TEST_F (BaseLookAndFeel, AlertBoxIsAGradientWithoutOutlineAndItsTextMovesPastAnIcon)
{
    juce::AlertWindow plain ("t", "m", juce::MessageBoxIconType::NoIcon);
    plain.setSize (300, 120);
    juce::TextLayout noText;
    // An empty layout leaves only the background. The top-left pixel is the base colour and the
    // far corner is that colour blended 299/360 of the way toward a 10% brighter shade, so the
    // fill is a gradient and no outline covers the corners.
    const auto image = paintInto (300, 120,
                                  [&] (juce::Graphics& g) {
                                      base->drawAlertBox (g, plain, { 0, 0, 300, 100 }, noText);
                                  });

    EXPECT_PIXEL (image, 0, 0, juce::Colour (0xff1d4443));
    EXPECT_PIXEL (
        image, 299, 119,
        juce::Colour (0xff1d4443).interpolatedWith (juce::Colour (0xff1d4443).brighter (0.1f), 299.0f / 360.0f));

    // The text layout starts at the text area's left edge without an icon, 80 px further right with one.
    auto firstTextColumn = [&] (juce::MessageBoxIconType type)
    {
        // Paints four 30 px capital I's into the band y 150..200 and scans the columns left to
        // right for the first bright pixel, returning -1 if there is none. Only the icon type
        // differs between the two calls.
        juce::AlertWindow alert ("t", "m", type);
        alert.setSize (400, 200);
        juce::AttributedString text;
        text.append ("IIII", juce::Font (30.0f), juce::Colours::white);
        juce::TextLayout layout;
        layout.createLayout (text, 300.0f);
        const auto drawn = paintInto (400, 200,
                                      [&] (juce::Graphics& g) {
                                          base->drawAlertBox (g, alert, { 0, 150, 400, 50 }, layout);
                                      });

        for (int x = 0; x < 400; ++x)
            for (int y = 150; y < 200; ++y)
                if (drawn.getPixelAt (x, y).getBrightness() > 0.6f)
                    return x;

        return -1;
    };

    const auto without = firstTextColumn (juce::MessageBoxIconType::NoIcon);
    const auto with = firstTextColumn (juce::MessageBoxIconType::WarningIcon);
    // Without an icon the text must start within 10 px of the left edge; with the warning icon it
    // must start exactly 80 px further right.
    ASSERT_GE (without, 0);
    EXPECT_LT (without, 10);
    EXPECT_EQ (with - without, 80);
}

TEST_F (BaseLookAndFeel, BubbleIsAPlainRectangleOutlinedOnePixelWhenLow)
{
    PlainBubble bubble;
    bubble.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff204060));
    bubble.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffff0000));

    const auto image = paintInto (60, 30,
                                  [&] (juce::Graphics& g) {
                                      // The tip at (30, 29) lies below the 16 px high body.
                                      base->drawBubble (g, bubble, { 30.0f, 29.0f }, { 0.0f, 0.0f, 60.0f, 16.0f });
                                  });

    EXPECT_PIXEL (image, 30, 8, juce::Colour (0xff204060));
    // Column 0 carries the red outline and column 2 is already background, so the outline is one
    // pixel wide.
    EXPECT_PIXEL (image, 0, 8, juce::Colour (0xffff0000));
    EXPECT_PIXEL (image, 2, 8, juce::Colour (0xff204060));
    // Row 20 lies between the body and the tip; a transparent pixel at x 30 there shows that no
    // pointer is drawn.
    EXPECT_EQ (image.getPixelAt (30, 20).getAlpha(), 0) << "no arrow toward the tip";
}

TEST_F (BaseLookAndFeel, TitleBarPaintsNothingWhenEmptyAndKeepsItsTitleInTheMiddle)
{
    juce::DocumentWindow window ("Midi Input Map and a title much wider than the middle of the bar",
                                 juce::Colours::black, juce::DocumentWindow::closeButton, false);

    // With a width of zero, all 100 × 30 pixels must stay transparent black.
    const auto empty = paintInto (100, 30,
                                  [&] (juce::Graphics& g)
                                  { base->drawDocumentWindowTitleBar (window, g, 0, 30, 0, 100, nullptr, false); });
    EXPECT_EQ (countPixels (empty, empty.getBounds(), juce::Colours::transparentBlack, 0), 100 * 30);

    const auto bar = paintInto (400, 30,
                                [&] (juce::Graphics& g)
                                { base->drawDocumentWindowTitleBar (window, g, 400, 30, 0, 400, nullptr, false); });
    const auto white = juce::Colours::white;
    // The bar's colour appears at the left edge. The title is far wider than the bar, yet bright
    // pixels may appear only in x 120..280 and not in the outer 120 px on either side.
    EXPECT_PIXEL (bar, 5, 15, juce::Colour (0xff263238));
    EXPECT_EQ (countPixels (bar, { 0, 0, 120, 30 }, white, 80), 0);
    EXPECT_EQ (countPixels (bar, { 280, 0, 120, 30 }, white, 80), 0);
    EXPECT_GT (countPixels (bar, { 120, 0, 160, 30 }, white, 80), 20);
}

TEST_F (BaseLookAndFeel, CloseButtonSitsAtTheLeftAndShowsItsCrossOnlyUnderTheMouse)
{
    std::unique_ptr<juce::Button> close (base->createDocumentWindowButton (juce::DocumentWindow::closeButton));
    ASSERT_NE (close, nullptr);
    EXPECT_EQ (close->getName(), "close");
    // A button type value that is not handled gives nullptr instead of a button.
    EXPECT_EQ (base->createDocumentWindowButton (8), nullptr);

    juce::DocumentWindow window ("w", juce::Colours::black, 0, false);
    // A title-bar x of 10 puts the close button at the left, 24 px wide and the full 20 px high.
    base->positionDocumentWindowButtons (window, 10, 0, 300, 20, nullptr, nullptr, close.get(), false);
    EXPECT_EQ (close->getBounds(), juce::Rectangle<int> (10, 0, 24, 20));

    close->setSize (40, 40);
    auto* button = dynamic_cast<LookAndFeel_V4_DocumentWindowButton*> (close.get());
    ASSERT_NE (button, nullptr);
    auto paint = [&] (bool over)
    { return paintInto (40, 40, [&] (juce::Graphics& g) { button->paintButton (g, over, false); }); };

    const auto disc = juce::Colour (0xffd83473);
    const auto idle = paint (false);
    // The centre shows the disc colour and column 2 the grey behind it. With the mouse over, the
    // centre darkens by 1.5.
    EXPECT_PIXEL (idle, 20, 20, disc);
    EXPECT_PIXEL (idle, 2, 20, juce::Colour (0xff808080));
    EXPECT_PIXEL (paint (true), 20, 20, disc.darker (1.5f));

    close->setEnabled (false);
    // When disabled, the disc is drawn at 60% alpha over the grey.
    EXPECT_PIXEL (paint (false), 20, 20, juce::Colour (0xff808080).overlaidWith (disc.withAlpha (0.6f)));
}

TEST_F (BaseLookAndFeel, FocusBracketsAreFourOpenCornersOfTheLengthRatio)
{
    juce::Path path;
    path.addRectangle (0, 0, 5, 5);
    // Worked example: the rectangle is 100 by 50 with ratio 0.3, and every arm is 15 long, so both
    // arms take their length from the height (0.3 × 50); the width would give 30. The vertical
    // arms run y 35→20 and 55→70, the horizontal ones x 10→25 and 110→95. The 5 by 5 rectangle
    // added earlier is absent from the expected points, so the call must replace the path's
    // contents.
    base->drawForcusLinePath (path, { 10.0f, 20.0f, 100.0f, 50.0f }, 0.3f);

    const std::vector<juce::Point<float>> expected {
        { 10, 35 },  { 10, 20 },  { 25, 20 }, { 10, 55 },  { 10, 70 },  { 25, 70 },
        { 110, 35 }, { 110, 20 }, { 95, 20 }, { 110, 55 }, { 110, 70 }, { 95, 70 },
    };
    EXPECT_EQ (subPathPoints (path), expected);
}

TEST_F (BaseLookAndFeel, CallOutBackgroundUsesTheBubbleColoursOverACachedShadow)
{
    juce::Label content;
    content.setSize (50, 50);
    juce::CallOutBox box (content, { 0, 0, 10, 10 }, nullptr);
    box.setColour (juce::BubbleComponent::backgroundColourId, juce::Colour (0xff305070));
    box.setColour (juce::BubbleComponent::outlineColourId, juce::Colour (0xffffffff));

    juce::Path outline;
    outline.addRectangle (10.0f, 10.0f, 40.0f, 40.0f);
    // The cache starts as a null image, and drawCallOutBoxBackground is expected to fill it, as
    // isValid then checks.
    juce::Image cache;
    const auto image = paintInto (box.getWidth(), box.getHeight(),
                                  [&] (juce::Graphics& g) { base->drawCallOutBoxBackground (box, g, outline, cache); });

    EXPECT_TRUE (cache.isValid());
    EXPECT_PIXEL (image, 30, 30, juce::Colour (0xff305070));
    // Row 53 lies 3 px below the outline's bottom edge at 50, so any ink there comes from the
    // shadow.
    EXPECT_GT (image.getPixelAt (30, 53).getAlpha(), 0) << "drop shadow below";
}
