/*
 * Pins the rectangles that the layout functions of the mod page, the matrix strip and the kind
 * pages return for given sizes; no component is built. Most checks compare exact rectangles, and
 * the others compare parts against each other, so any change to a margin or a ratio fails here.
 * Small inputs are covered too: a 3 by 3 panel clamps its tabs to zero size, and 8 px of width
 * yields no weight bars.
 */
#include "pages/modulation/OrvModKindLayouts.h"
#include "pages/modulation/OrvModMatrixLayouts.h"
#include "pages/modulation/OrvModPageLayouts.h"

#include <gtest/gtest.h>

using Rect = juce::Rectangle<int>;

TEST (ModPageLayouts, SlotPanelPutsLabelAndKnobInTheTabBar)
{
    const auto slot = OrvModPageLayouts::slotPanel ({ 0, 0, 600, 250 });
    EXPECT_EQ (slot.tabDepth, 22);
    // The label sits against the right edge (555 + 45 = 600). Tabs are inset 2 px on each side, so
    // 600 - 4 = 596.
    EXPECT_EQ (slot.label, Rect (555, 0, 45, 16));
    EXPECT_EQ (slot.knob, Rect (443, 5, 81, 14));
    EXPECT_EQ (slot.tabs, Rect (2, 2, 596, 246));

    const auto tiny = OrvModPageLayouts::slotPanel ({ 0, 0, 3, 3 });
    // 3 - 4 would be negative; the size is clamped to 0.
    EXPECT_EQ (tiny.tabs, Rect (2, 2, 0, 0));
    EXPECT_GE (tiny.knob.getHeight(), 0);
}

TEST (ModPageLayouts, PageGivesTheMatrixAStripOnTheRightAndTheHintTheTabBar)
{
    const auto page = OrvModPageLayouts::modPage ({ 0, 0, 960, 560 });
    EXPECT_EQ (page.tabDepth, 28);
    // The matrix takes a strip of 297 on the right, and the tabs take the remaining 663.
    EXPECT_EQ (page.matrix, Rect (663, 0, 297, 560));
    EXPECT_EQ (page.tabs, Rect (0, 0, 663, 560));
    EXPECT_EQ (page.hint, Rect (125, 0, 537, 28));
}

TEST (ModPageLayouts, TabContentCentresTwoSlotPanelsWithAGap)
{
    struct Case
    {
        Rect bounds, upper, lower;
    };

    // 663 - 637 leaves 13 on each side. Both heights leave a 7 px gap between the panels: 253 - (9
    // + 237) = 7 and 269 - (10 + 252) = 7.
    const Case cases[] = {
        { { 0, 0, 663, 500 }, { 13, 9, 637, 237 }, { 13, 253, 637, 237 } },
        { { 0, 0, 663, 532 }, { 13, 10, 637, 252 }, { 13, 269, 637, 252 } },
    };

    for (const auto& c : cases)
    {
        const auto panels = OrvModPageLayouts::tabContent (c.bounds);
        EXPECT_EQ (panels[0], c.upper) << c.bounds.toString();
        EXPECT_EQ (panels[1], c.lower) << c.bounds.toString();
    }
}

TEST (ModMatrixLayouts, RowPanelIsOnePointFourStripsTallWithEightCentredRows)
{
    const auto panel = OrvModMatrixLayouts::rowPanelInStrip ({ 0, 0, 297, 560 });
    // 1.4 × 560 = 784 tall. 297 - 281 leaves 8 px on each side.
    EXPECT_EQ (panel, Rect (8, 0, 281, 784));
    EXPECT_EQ (OrvModMatrixLayouts::scrollBarThickness (297), 7);
    EXPECT_EQ (OrvModMatrixLayouts::scrollBarThickness (100), 2);

    const auto rows = OrvModMatrixLayouts::rowPanel ({ 0, 0, 281, 784 });

    // Rows step by 96 from y = 19 and are 73 tall.
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ (rows[(size_t) k], Rect (9, 19 + 96 * k, 270, 73)) << k;
}

TEST (ModMatrixLayouts, RowPlacesListsKnobsAndSeparator)
{
    const auto row = OrvModMatrixLayouts::row ({ 0, 0, 270, 73 });
    // Margins 8 and 4; inner 254 by 65; lower band 26, upper 39; columns 99, 56, 99; captions 13 high.
    EXPECT_EQ (row.sourceCaption, Rect (8, 4, 99, 13));
    EXPECT_EQ (row.targetCaption, Rect (163, 4, 99, 13));
    EXPECT_EQ (row.sourceList, Rect (8, 21, 99, 21));
    EXPECT_EQ (row.targetList, Rect (163, 21, 99, 21));
    EXPECT_EQ (row.depthKnob, Rect (119, 7, 32, 32));
    EXPECT_EQ (row.separator, Rect (8, 49, 254, 2));
    EXPECT_EQ (row.minKnob, Rect (26, 56, 84, 11));
    EXPECT_EQ (row.rangeKnob, Rect (160, 56, 84, 11));
}

TEST (ModKindLayouts, LfoWaveRowOfAHundredPixelPage)
{
    const auto page = OrvModKindLayouts::lfoPage (100, 224);
    EXPECT_EQ (page.waveRow.getX(), 2);
    EXPECT_EQ (page.waveRow.getWidth(), 57);

    // At width 57 the eight buttons step by 6 from x = 4, which equals their width, so they touch
    // (4 + 6 × 7 = 46).
    const auto buttons = OrvModKindLayouts::lfoWaveButtons (57, 20);
    EXPECT_EQ (buttons[0], Rect (4, 1, 6, 18));
    EXPECT_EQ (buttons[7], Rect (46, 1, 6, 18));
}

TEST (ModKindLayouts, LfoPageCellsAtTheSlotPageSize)
{
    const auto page = OrvModKindLayouts::lfoPage (596, 224);
    EXPECT_EQ (page.waveRow, Rect (9, 16, 348, 31));
    EXPECT_EQ (page.scope, Rect (13, 60, 340, 148));
    // Left column Rate, Phase, Offset, Jitter; right column Sync, Invert, Square, Saturation.
    EXPECT_EQ (page.controls[0].getX(), page.controls[2].getX());
    EXPECT_EQ (page.controls[1].getX(), page.controls[3].getX());
    EXPECT_GT (page.controls[1].getX(), page.controls[0].getRight());
    EXPECT_LT (page.captions[1].getWidth(), page.captions[0].getWidth()) << "the Sync caption keeps its left part";
}

TEST (ModKindLayouts, WeightBarsOnePixelApartOrNoneWhenTooNarrow)
{
    const auto bars = OrvModKindLayouts::weightBars (346, 144);
    ASSERT_EQ (bars.bars.size(), 8u);
    // Bars are 41 wide with a step of 42, so they sit 1 px apart. Labels start at 114, just under
    // the bar bottom at 10 + 102 = 112.
    EXPECT_EQ (bars.bars[0], Rect (5, 10, 41, 102));
    EXPECT_EQ (bars.bars[1].getX(), 47);
    EXPECT_EQ (bars.labels[0].getY(), 114);

    const auto narrow = OrvModKindLayouts::weightBars (8, 144);
    EXPECT_TRUE (narrow.bars.empty());
    EXPECT_TRUE (narrow.labels.empty());
}

TEST (ModKindLayouts, ProbAndSahPagesKeepTheirPartsApart)
{
    const auto prob = OrvModKindLayouts::probLfoPage (596, 224);
    EXPECT_EQ (prob.weights, Rect (10, 1, 349, 144));
    EXPECT_LE (prob.weights.getRight(), prob.scope.getX());
    EXPECT_EQ (prob.minLabels[1].getWidth(), prob.maxLabels[1].getWidth());
    EXPECT_GT (prob.sliders[1].getX(), prob.sliders[0].getRight());

    const auto sah = OrvModKindLayouts::sahPage (596, 224);
    EXPECT_TRUE (sah.titleBand.contains (sah.title));
    EXPECT_GT (sah.scope.getY(), sah.titleBand.getBottom());
    EXPECT_GT (sah.sections[1].getY(), sah.controls[3].getBottom());
    EXPECT_GT (sah.controls[4].getY(), sah.sections[1].getBottom());
    EXPECT_LT (sah.captions[1].getWidth(), sah.captions[0].getWidth()) << "the Phase caption keeps its left part";
}
