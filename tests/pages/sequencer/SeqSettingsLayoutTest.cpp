/*
 * Checks the exact pixel rectangles that the sequencer page and each settings section compute from
 * a given width and height. Most tests fix one size and compare every returned Rect, so any change
 * to the layout arithmetic fails on a specific coordinate. One test runs all the layouts at tiny
 * sizes and requires that no width or height goes negative. The page tests cover how the page is
 * split into the settings column, the block viewport with its page strips, and the eight blocks
 * inside the scrolled panel.
 */
#include "pages/sequencer/SeqPageLayout.h"
#include "pages/sequencer/SeqSettingsLayout.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (SeqSettingsLayout, OctaveAndSwingPanelAt200By100)
{
    const auto l = SeqSettingsLayout::octSwing (200, 100);
    // The first lock and its label share the origin (22, 6): the 18-wide lock sits at the left end
    // of the 67-wide label.
    EXPECT_EQ (l.locks[0], Rect (22, 6, 18, 31));
    EXPECT_EQ (l.labels[0], Rect (22, 6, 67, 31));
    EXPECT_EQ (l.octaveRow, Rect (4, 45, 85, 39));
    EXPECT_EQ (l.locks[1], Rect (94, 6, 18, 33));
    // The second label starts at 114 = 94 + 18 + 2, two pixels right of its lock.
    EXPECT_EQ (l.labels[1], Rect (114, 6, 22, 33));
    EXPECT_EQ (l.swing, Rect (94, 47, 42, 37));
    EXPECT_EQ (l.labels[2], Rect (147, 6, 47, 33));
    EXPECT_EQ (l.channel, Rect (147, 47, 45, 37));
}

TEST (SeqSettingsLayout, TransposerAt300By100)
{
    const auto l = SeqSettingsLayout::transposer (300, 100);
    EXPECT_EQ (l.toggle, Rect (229, 9, 66, 20));
    EXPECT_EQ (l.title, Rect (9, 9, 79, 20));
    EXPECT_EQ (l.orderList, Rect (111, 9, 95, 20));
    EXPECT_EQ (l.keyboard, Rect (15, 41, 271, 39));
    // The note labels step 126 px apart, which is seven 18 px keys (141 - 15 = 126, 267 - 141 =
    // 126).
    EXPECT_EQ (l.keyWidth, 18);
    EXPECT_EQ (l.noteLabels[0], Rect (15, 64, 18, 15));
    EXPECT_EQ (l.noteLabels[1], Rect (141, 64, 18, 15));
    EXPECT_EQ (l.noteLabels[2], Rect (267, 64, 18, 15));
    EXPECT_EQ (l.scaleLabel, Rect (15, 83, 271, 15));
}

TEST (SeqSettingsLayout, TriggerRowAt212By27)
{
    const auto l = SeqSettingsLayout::trigPanel (212, 27);
    EXPECT_EQ (l.toggle, Rect (4, 6, 15, 15));
    EXPECT_EQ (l.sectionLabel, Rect (23, 7, 40, 13));
    EXPECT_EQ (l.modeLabel, Rect (71, 7, 22, 13));
    EXPECT_EQ (l.modeButtons, Rect (98, 6, 29, 15));
    EXPECT_EQ (l.keyLabel, Rect (137, 7, 68, 13));
}

TEST (SeqSettingsLayout, RandomiseRangesAt212By50)
{
    const auto l = SeqSettingsLayout::rndRange (212, 50);

    for (int i = 0; i < 7; ++i)
    {
        // Cells repeat every 27 px, 23 wide plus a 4 px gap. The seventh ends at 5 + 27 * 6 + 23 =
        // 190, and allButtons starts 4 px later at 194.
        EXPECT_EQ (l.knobCells[(size_t) i], Rect (5 + 27 * i, 27, 23, 18)) << i;
        EXPECT_EQ (l.buttonCells[(size_t) i], Rect (5 + 27 * i, 7, 23, 15)) << i;
    }

    EXPECT_EQ (l.allButtons, Rect (194, 7, 14, 38));
    // rcPair splits a 14 x 38 box into two 17 px halves with a 4 px gap: 17 + 4 + 17 = 38.
    EXPECT_EQ (SeqSettingsLayout::rcPair (14, 38)[0], Rect (0, 0, 14, 17));
    EXPECT_EQ (SeqSettingsLayout::rcPair (14, 38)[1], Rect (0, 21, 14, 17));
}

TEST (SeqSettingsLayout, NormalScalePanel300WideHas40PixelKeys)
{
    const auto l = SeqSettingsLayout::normalScale (300, 60);
    EXPECT_EQ (l.keyWidth, 40);
    EXPECT_EQ (l.keyboard.getX(), 9);
    // At 40 px per key a 281 px keyboard holds seven whole keys (7 * 40 = 280).
    EXPECT_EQ (l.keyboard.getWidth(), 281);
}

TEST (SeqSettingsLayout, SmallSizesNeverGiveNegativeSizes)
{
    // At these sizes the fixed margins are larger than the space itself, so each layout has to
    // clamp rather than subtract into negative sizes.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (2, 7) })
    {
        const auto w = size.x, h = size.y;
        std::vector<Rect> all;
        const auto oct = SeqSettingsLayout::octSwing (w, h);
        all.insert (all.end(), { oct.octaveRow, oct.swing, oct.channel, oct.labels[2] });
        const auto tp = SeqSettingsLayout::transposer (w, h);
        all.insert (all.end(), { tp.orderList, tp.keyboard, tp.scaleLabel });
        const auto col = SeqSettingsLayout::settingsColumn (w, h);
        all.insert (all.end(), col.frames.begin(), col.frames.end());
        const auto rec = SeqSettingsLayout::recorderPanel (w, h);
        all.insert (all.end(), { rec.recButton, rec.label, rec.knob, rec.dragIcon });
        const auto page = SeqPageLayout::page (w, h, false);
        all.insert (all.end(), { page.viewport, page.blockPanel, page.leftStrip, page.rightStrip });

        for (const auto& r : all)
            EXPECT_TRUE (r.getWidth() >= 0 && r.getHeight() >= 0) << w << "x" << h << " " << r.toString();
    }
}

TEST (SeqPageLayout, ColumnShareOfTheWorkedWidths)
{
    // These widths fit a 23 % share in normal mode (1000 * 0.23 = 230; 960 * 0.23 = 220.8, kept as
    // 220) and a 15 % share in wide mode (1500 * 0.15 = 225).
    EXPECT_EQ (SeqPageLayout::page (1000, 605, false).column.getWidth(), 230);
    EXPECT_EQ (SeqPageLayout::page (1500, 605, true).column.getWidth(), 225);
}

TEST (SeqPageLayout, PageAt100PercentAndInWideMode)
{
    const auto normal = SeqPageLayout::page (960, 605, false);
    EXPECT_EQ (normal.column, Rect (0, 0, 220, 605));
    // The viewport starts one pixel right of the 220 px column and ends at 955. It stops 12 px
    // short of the bottom, where the two 12 px strips sit with their outer edges on 221 and 955.
    EXPECT_EQ (normal.viewport, Rect (221, 0, 734, 593));
    EXPECT_EQ (normal.leftStrip, Rect (221, 593, 73, 12));
    EXPECT_EQ (normal.rightStrip, Rect (882, 593, 73, 12));
    // The normal block panel is twice the viewport width (2 * 734 = 1468), so the viewport scrolls
    // across it. In wide mode it matches the viewport width and the strips are hidden.
    EXPECT_EQ (normal.blockPanel, Rect (0, 0, 1468, 581));
    EXPECT_EQ (normal.scrollBarThickness, 10);
    EXPECT_TRUE (normal.stripsShown);

    const auto wide = SeqPageLayout::page (1440, 605, true);
    EXPECT_EQ (wide.column, Rect (0, 0, 216, 605));
    EXPECT_EQ (wide.viewport, Rect (217, 0, 1220, 605));
    EXPECT_EQ (wide.blockPanel, Rect (0, 0, 1220, 593));
    EXPECT_FALSE (wide.stripsShown);

    const auto blocks = SeqPageLayout::blocks (1468, 581);
    // Blocks repeat every 184 px: 183 wide plus a one-pixel gap, starting at x = 1.
    EXPECT_EQ (blocks[0], Rect (1, 0, 183, 581));
    EXPECT_EQ (blocks[7], Rect (1 + 7 * 184, 0, 183, 581));
}

TEST (SeqPageLayout, PageButtonsAndColumnSplit)
{
    const auto buttons = SeqPageLayout::pageButtons (73, 12);
    // Two 34 x 10 buttons sit inside the 73 x 12 strip with a one-pixel inset, the second at x =
    // 38.
    EXPECT_EQ (buttons[0], Rect (1, 1, 34, 10));
    EXPECT_EQ (buttons[1], Rect (38, 1, 34, 10));

    const auto split = SeqPageLayout::columnSplit (220, 605);
    // The chainer keeps the bottom 260 px. Settings stop 3 px above the separator (342), and the
    // chainer starts one pixel below it (346) with 259 px left.
    EXPECT_EQ (split.separatorY, 605 - 260);
    EXPECT_EQ (split.settings, Rect (0, 0, 220, 345 - 3));
    EXPECT_EQ (split.chainer, Rect (0, 346, 220, 259));
    EXPECT_FLOAT_EQ (split.dashLength, 8.8f);
}
