/*
 * Tests OrvEditorLayout's pure geometry functions against fixed figures, with no components built.
 * It covers window sizes per resize-menu item and width mode, size limits and aspect ratios, and
 * round-tripping a stored scale. It also checks the frame, top strip, menu bar buttons, overwrite
 * call-out and popup sizes. The base size is 960×605, or 1440×605 in wide mode.
 */
#include "editor/OrvEditorLayout.h"

#include <gtest/gtest.h>

namespace
{
using R = juce::Rectangle<int>;
namespace L = OrvEditorLayout;

TEST (EditorLayout, WindowSizeAtEveryMenuScale)
{
    // Width 960·s (1440·s wide), height 605·s truncated.
    const int heights[] = { 302, 363, 423, 484, 544, 605, 665, 726, 786, 847, 907, 968, 1028, 1089, 1149, 1210 };

    for (int item = 0; item < 16; ++item)
    {
        const auto scale = L::scaleForResizeItem (item);
        EXPECT_EQ (L::windowSize (scale, false), juce::Point<int> (480 + 96 * item, heights[item])) << "item " << item;
        EXPECT_EQ (L::windowSize (scale, true), juce::Point<int> (720 + 144 * item, heights[item])) << "item " << item;
    }
}

TEST (EditorLayout, LimitsAndAspectRatioOfBothWidthModes)
{
    // The limits are 0.4× and 8× the base sizes: 384×242 and 7680×4840 normal, 576 and 11520 wide.
    const auto normal = L::sizeLimits (false);
    const auto wide = L::sizeLimits (true);

    EXPECT_EQ (std::tie (normal.minWidth, normal.minHeight, normal.maxWidth, normal.maxHeight),
               std::make_tuple (384, 242, 7680, 4840));
    EXPECT_EQ (std::tie (wide.minWidth, wide.minHeight, wide.maxWidth, wide.maxHeight),
               std::make_tuple (576, 242, 11520, 4840));
    EXPECT_NEAR (L::aspectRatio (false), 960.0 / 605.0, 1.0e-6);
    EXPECT_NEAR (L::aspectRatio (true), 1440.0 / 605.0, 1.0e-6);
    EXPECT_EQ (L::widthMode (1.0f, true).size, juce::Point<int> (1440, 605));
}

TEST (EditorLayout, AWindowReopenedAtItsStoredScaleKeepsItsHeight)
{
    // The scale stored after a resize is height / 605; truncating it back lost a pixel at some heights,
    // and so one more at every reopening.
    int shrunkWhenTruncated = 0;

    // Every height within the limits must survive scaleForHeight followed by
    // windowSizeForStoredScale in both modes. The plain windowSize path is counted where it comes
    // out short.
    for (int height = 242; height <= 4840; ++height)
    {
        const auto scale = L::scaleForHeight (height);
        ASSERT_EQ (L::windowSizeForStoredScale (scale, false).y, height);
        ASSERT_EQ (L::windowSizeForStoredScale (scale, true).y, height);
        shrunkWhenTruncated += L::windowSize (scale, false).y < height ? 1 : 0;
    }

    // This guards that the range still contains heights where plain truncation loses a pixel.
    EXPECT_GT (shrunkWhenTruncated, 0) << "the table no longer shows the fault";
}

TEST (EditorLayout, StatusBarAtTheBaseSize)
{
    // At 960×605 the bottom bar takes the last 18 px and the main area the rest. The 12 px icon
    // sits 9 px in, and the tooltip line starts 6 px past the icon, at x 27.
    const auto frame = L::frameLayout (960, 605);

    EXPECT_EQ (frame.mainArea, R (0, 0, 960, 587));
    EXPECT_EQ (frame.bottomBar, R (0, 587, 960, 18));
    EXPECT_EQ (frame.infoIcon, R (9, 590, 12, 12));
    EXPECT_EQ (frame.tooltipLine, R (27, 590, 672, 12));

    // A window far below the limits must still give no negative sizes.
    const auto tiny = L::frameLayout (10, 10);
    EXPECT_GE (tiny.infoIcon.getWidth(), 0);
    EXPECT_GE (tiny.tooltipLine.getHeight(), 0);
}

TEST (EditorLayout, TopStripOfTheMainPanel)
{
    struct Case
    {
        int width, height;
        bool wide;
        int tabBarDepth;
        R logo1, menuBar, wheelSwitch, logo2;
    };

    // One row each for the normal and the wide main area, both 587 tall as left above the status
    // bar.
    const Case cases[] = {
        { 960, 587, false, 26, { 125, 1, 76, 24 }, { 212, 5, 491, 16 }, { 717, 7, 144, 12 }, { 876, 3, 73, 20 } },
        { 1440, 587, true, 29, { 129, 1, 115, 27 }, { 277, 6, 759, 17 }, { 1057, 8, 216, 13 }, { 1327, 3, 103, 23 } },
    };

    for (const auto& c : cases)
    {
        const auto strip = L::topStrip (c.width, c.height, c.wide);
        EXPECT_EQ (strip.tabBarDepth, c.tabBarDepth) << c.width;
        EXPECT_EQ (strip.logo1, c.logo1) << c.width;
        EXPECT_EQ (strip.menuBar, c.menuBar) << c.width;
        EXPECT_EQ (strip.wheelSwitch, c.wheelSwitch) << c.width;
        EXPECT_EQ (strip.logo2, c.logo2) << c.width;
    }

    for (const auto wide : { false, true })
    {
        const auto strip = L::topStrip (20, 20, wide);

        for (const auto& r : { strip.logo1, strip.menuBar, strip.wheelSwitch, strip.logo2 })
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0);
    }
}

TEST (EditorLayout, MenuBarButtonsSideBySide)
{
    // 491×16 is the menu bar rectangle the 960-wide top strip produces.
    const auto bar = L::menuBarLayout (491, 16);
    const R expected[] = { { 2, 1, 52, 14 },   { 54, 1, 27, 14 },  { 90, 1, 128, 14 }, { 218, 1, 13, 14 },
                           { 231, 1, 13, 14 }, { 244, 1, 33, 14 }, { 277, 1, 44, 14 }, { 330, 2, 25, 13 },
                           { 355, 2, 25, 13 }, { 390, 2, 99, 13 } };

    // The inner area is the bar inset by 1 px. Buttons abut (2 + 52 = 54) except for gaps at
    // 81–90, 321–330 and 380–390.
    EXPECT_EQ (bar.inner, R (1, 1, 489, 14));

    for (int i = 0; i < L::numMenuBarButtons; ++i)
        EXPECT_EQ (bar.buttons[(size_t) i], expected[i]) << "button " << i;
}

TEST (EditorLayout, NarrowMenuBarGivesMidiThruNoWidthAndNoRectangleANegativeSize)
{
    // Widths of 5, 2 and 0 leave no room for the MIDI thru button, which must collapse to zero
    // width.
    for (const auto& [width, height] : { std::pair { 5, 16 }, std::pair { 2, 2 }, std::pair { 0, 0 } })
    {
        const auto bar = L::menuBarLayout (width, height);

        for (const auto& r : bar.buttons)
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << width;

        EXPECT_EQ (bar.buttons[L::midiThruButton].getWidth(), 0) << width;
    }
}

TEST (EditorLayout, OverwriteCallOut)
{
    // A 491 px menu bar gives the 190×92 overwrite window.
    EXPECT_EQ (L::overwriteWindowSize (491), juce::Point<int> (190, 92));

    const auto window = L::overwriteWindowLayout (190, 92);
    EXPECT_EQ (window.title, R (13, 19, 164, 14));
    EXPECT_EQ (window.overwrite, R (19, 53, 62, 21));
    EXPECT_EQ (window.saveAsNew, R (109, 53, 62, 21));

    const auto bar = L::menuBarLayout (491, 16);
    // The target keeps the save button's 33×14 size but is placed from the menu bar's rectangle in
    // the editor, not from the bar's own origin.
    EXPECT_EQ (L::overwriteCallOutTarget ({ 212, 5, 491, 16 }, bar.buttons[L::saveButton]), R (464, 20, 33, 14));
}

TEST (EditorLayout, MidiMapWindowAndPopupSizes)
{
    // At 960×605 the 900×351 MIDI map window is centred, with 30 px at each side and 127 px above
    // and below.
    EXPECT_EQ (L::midiMapWindowBounds (960, 605), R (30, 127, 900, 351));

    // The plugin menu is sized from the editor height; the preset and pattern-copy menus from its
    // width.
    const auto plugin = L::pluginMenuSize (605);
    const auto preset = L::presetMenuSize (960);
    const auto copy = L::patternCopyMenuSize (960);

    EXPECT_EQ (std::tie (plugin.minimumWidth, plugin.itemHeight, plugin.maxColumns), std::make_tuple (54, 24, 16));
    EXPECT_EQ (std::tie (preset.minimumWidth, preset.itemHeight, preset.maxColumns), std::make_tuple (172, 23, 8));
    EXPECT_EQ (std::tie (copy.minimumWidth, copy.itemHeight, copy.maxColumns), std::make_tuple (96, 19, 8));
}
}
