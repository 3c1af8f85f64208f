/*
 * Draws combo boxes, popup items, tab bars and scrollbars through the menu, tab and viewport
 * styles, and checks their pixels and layout helpers. `colourBox` gives each box a black
 * background, white text and a green outline. `drawBox` paints `drawComboBox` with the button area
 * in the strip to the right of `OrvCLAF_FlatMenu::textBounds`. Helpers such as `textBounds`,
 * `separatorLine`, `tabBestWidth` and `thumbBounds` are checked with worked numbers next to the
 * drawn results.
 */
#include "lookandfeel/OrvCLAF_MenuStyles.h"
#include "lookandfeel/OrvCLAF_TabbedComp.h"
#include "lookandfeel/OrvCLAF_ViewPort.h"
#include "lookandfeel/StyleRules.h"
#include "support/StyleCanvas.h"

namespace
{
const auto background = juce::Colour (0xff000000);
const auto textColour = juce::Colour (0xffffffff);

void colourBox (juce::ComboBox& box, int width, int height)
{
    box.setSize (width, height);
    box.setColour (juce::ComboBox::backgroundColourId, background);
    box.setColour (juce::ComboBox::textColourId, textColour);
    box.setColour (juce::ComboBox::outlineColourId, juce::Colour (0xff00ff00));
}

template <typename Style>
juce::Image drawBox (Style& style, juce::ComboBox& box, bool down)
{
    const auto w = box.getWidth(), h = box.getHeight();
    // The flat menu's text bounds are used for every style passed in, so the snapshot menu also
    // gets the flat layout's button strip.
    const auto text = OrvCLAF_FlatMenu::textBounds (w, h);
    return paintInto (w, h,
                      [&] (juce::Graphics& g)
                      { style.drawComboBox (g, w, h, down, text.getRight(), 0, w - text.getRight(), h, box); });
}
} // namespace

using MenuStyles = StyleTest;

TEST_F (MenuStyles, FlatBoxLeavesAQuarterOfItsWidthToTheArrows)
{
    // Text starts 2 px in and takes three quarters of the width: 75 of 100, and 22 of 30 with 22.5
    // truncated.
    EXPECT_EQ (OrvCLAF_FlatMenu::textBounds (100, 20), juce::Rectangle<int> (2, 0, 75, 20));
    EXPECT_EQ (OrvCLAF_FlatMenu::textBounds (30, 10), juce::Rectangle<int> (2, 0, 22, 10));

    juce::SharedResourcePointer<OrvCLAF_FlatMenu> style;
    juce::ComboBox box;
    colourBox (box, 100, 25);
    // A 25 px high box yields a 15 point font.
    EXPECT_FLOAT_EQ (style->getComboBoxFont (box).getHeightInPoints(), 15.0f);

    juce::Label label;
    style->positionComboBoxText (box, label);
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (2, 0, 75, 25));
    // JUCE lets the label squeeze its text to a tenth of its width before it truncates.
    EXPECT_EQ (label.getMinimumHorizontalScale(), 0.1f);
}

TEST_F (MenuStyles, FlatBoxArrowsDimWhenDisabledAndIgnoreThePress)
{
    juce::SharedResourcePointer<OrvCLAF_FlatMenu> style;
    juce::ComboBox box;
    colourBox (box, 100, 40);

    // Inside the upper arrow, centred in the strip to the right of the text.
    const auto arrowX = 77 + 11, arrowY = 15;
    const auto enabled = drawBox (*style, box, false);
    // The enabled arrow lies 60 % of the way from the background to the text colour and the
    // disabled one 30 %; a pressed box must look the same as an unpressed one.
    EXPECT_PIXEL (enabled, arrowX, arrowY, background.interpolatedWith (textColour, 0.6f));
    EXPECT_PIXEL (enabled, 0, 20, background.interpolatedWith (juce::Colour (0xff00ff00), 0.5f)) << "outline";
    EXPECT_TRUE (sameImage (enabled, drawBox (*style, box, true)));

    box.setEnabled (false);
    EXPECT_PIXEL (drawBox (*style, box, false), arrowX, arrowY, background.interpolatedWith (textColour, 0.3f));
}

TEST_F (MenuStyles, SnapshotMenuShowsOnlyItsBackground)
{
    juce::SharedResourcePointer<OrvCLAF_BcStepSnapMenu> style;
    juce::ComboBox box;
    colourBox (box, 60, 20);

    const auto image = drawBox (*style, box, false);
    // All 1200 pixels must be exactly the background, so no text, arrow or outline is drawn.
    EXPECT_EQ (countPixels (image, image.getBounds(), background, 0), 60 * 20);
    // The font height equals the 20 px box height.
    EXPECT_EQ (style->getComboBoxFont (box).getHeight(), 20.0f);
    EXPECT_EQ (style->getComboBoxFont (box).getTypefaceName(), "SemiBold");
}

TEST_F (MenuStyles, SnapshotPopupItemsAndSeparators)
{
    // The line is inset 5 px at each side, sits at half the height rounded down (4 for 9) and is
    // one pixel thick; a 10 px width leaves none.
    EXPECT_EQ (OrvCLAF_BcStepSnapMenu::separatorLine ({ 0, 0, 10, 8 }), juce::Rectangle<int> (5, 4, 0, 1));
    EXPECT_EQ (OrvCLAF_BcStepSnapMenu::separatorLine ({ 0, 0, 100, 9 }), juce::Rectangle<int> (5, 4, 90, 1));

    // The highlight colour set on `base` is the one expected at the right edge of a highlighted
    // item.
    base->setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff3a6a69));
    juce::SharedResourcePointer<OrvCLAF_BcStepSnapMenu> style;
    const auto white = juce::Colours::white;

    auto item = [&] (bool active, bool highlighted)
    {
        return paintInto (100, 20,
                          [&] (juce::Graphics& g)
                          {
                              // Arguments in JUCE order: not a separator, active, highlighted,
                              // ticked, with a submenu, the item text, no shortcut, no icon and
                              // white text.
                              style->drawPopupMenuItem (g, { 0, 0, 100, 20 }, false, active, highlighted, true, true,
                                                        "Pattern 1", "", nullptr, &white);
                          });
    };

    EXPECT_PIXEL (item (true, true), 95, 2, juce::Colour (0xff3a6a69));
    EXPECT_EQ (item (false, true).getPixelAt (95, 2).getAlpha(), 0) << "an inactive item is not highlighted";
    EXPECT_GT (countPixels (item (true, false), { 5, 0, 20, 20 }, white, 80), 5) << "tick";
}

TEST (TabRules, BestWidthStaysBetweenTwoAndEightDepths)
{
    // The cases expect the text width less 2, held between 2 and 8 depths: 100 gives 98, 5 rises
    // to 40 and 500 is capped at 160.
    const std::tuple<int, int, int> cases[] = {
        { 5, 20, 40 }, { 100, 20, 98 }, { 500, 20, 160 }, { 42, 20, 40 }, { 43, 20, 41 }
    };

    for (const auto& [textWidth, depth, width] : cases)
        EXPECT_EQ (StyleRules::tabBestWidth (textWidth, depth), width) << textWidth;
}

TEST_F (MenuStyles, TabsAreFlatWithTheFrontTabInItsOwnColour)
{
    juce::SharedResourcePointer<OrvCLAF_TabbedComp> style;
    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&style.get());
    const auto tabColour = juce::Colour (0xff1d1d1d);
    bar.addTab ("SEQ", tabColour, 0);
    bar.addTab ("MOD", tabColour, 1);
    bar.setColour (juce::TabbedButtonBar::tabOutlineColourId, juce::Colour (0xffff0000));
    bar.setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xff00ff00));
    bar.setCurrentTabIndex (0);
    bar.setSize (400, 30);

    auto* seq = bar.getTabButton (0);
    EXPECT_EQ (style->getTabButtonBestWidth (*seq, 30), 60) << "a short text still gets two depths";

    const auto image = snapshot (bar);
    const auto front = seq->getBounds(), back = bar.getTabButton (1)->getBounds();
    // Pixels 3 px into each tab at row 20 show the front tab in its own colour and the back tab
    // brightened by 0.15.
    EXPECT_PIXEL (image, front.getX() + 3, 20, tabColour);
    EXPECT_PIXEL (image, back.getX() + 3, 20, tabColour.brighter (0.15f));
    EXPECT_PIXEL (image, front.getX() + 3, 0, juce::Colour (0xffff0000)) << "outline along the top";
    EXPECT_PIXEL (image, 399, 29, juce::Colour (0xffff0000)) << "line under the bar";
    EXPECT_GT (countPixels (image, front, juce::Colour (0xff00ff00), 60), 10) << "front text colour from the bar";
    // Detaches the shared style from the bar before the test ends.
    bar.setLookAndFeel (nullptr);
}

TEST_F (MenuStyles, ScrollbarThumbIsInsetAndAbsentWhenSizeIsZero)
{
    // The thumb is inset by a quarter of the bar's thickness on every side. For thickness 12 that
    // is 3, so start 40 and size 60 become y 43 and height 54. For thickness 8 it is 2, giving x
    // 102 and width 46.
    EXPECT_EQ (OrvCLAF_ViewPort::thumbBounds (0, 0, 12, 200, true, 40, 60),
               juce::Rectangle<float> (3.0f, 43.0f, 6.0f, 54.0f));
    EXPECT_EQ (OrvCLAF_ViewPort::thumbBounds (0, 0, 300, 8, false, 100, 50),
               juce::Rectangle<float> (102.0f, 2.0f, 46.0f, 4.0f));

    juce::SharedResourcePointer<OrvCLAF_ViewPort> style;
    juce::ScrollBar scrollbar (false);
    scrollbar.setColour (juce::ScrollBar::backgroundColourId, juce::Colour (0xff101010));
    scrollbar.setColour (juce::ScrollBar::thumbColourId, juce::Colour (0xff808080));

    auto draw = [&] (int thumbSize, bool over)
    {
        return paintInto (300, 12,
                          [&] (juce::Graphics& g)
                          { style->drawScrollbar (g, scrollbar, 0, 0, 300, 12, false, 100, thumbSize, over, false); });
    };

    // A zero thumb size draws only the track colour over all 3600 pixels.
    EXPECT_EQ (countPixels (draw (0, false), { 0, 0, 300, 12 }, juce::Colour (0xff101010), 0), 300 * 12);
    EXPECT_PIXEL (draw (60, false), 130, 6, juce::Colour (0xff808080));
    EXPECT_PIXEL (draw (60, true), 130, 6, juce::Colour (0xff808080).brighter (0.95f));
    // Row 1 lies inside the 3 px inset above the thumb, so it keeps the track colour.
    EXPECT_PIXEL (draw (60, false), 130, 1, juce::Colour (0xff101010));
}
