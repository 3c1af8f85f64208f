/*
 * Checks the step-LFO page's layout functions against exact rectangles for given sizes. Each
 * function takes a width and height and returns rectangles or arrays of them, with no component
 * involved, so the expected numbers can be worked out by hand.
 */
#include "pages/modulation/OrvStepLfo_Layout.h"

#include <gtest/gtest.h>

using juce::Rectangle;
namespace L = OrvStepLfoLayout;

TEST (StepLfoLayout, PageOf800By400StacksTheRowsInSinglePrecision)
{
    const auto p = L::page (800, 400);
    EXPECT_EQ (p.waveSelector, (Rectangle<int> { 2, 20, 796, 40 }));
    // 0.59f × 400 is just below 236 in float.
    EXPECT_EQ (p.stepRow, (Rectangle<int> { 1, 76, 798, 159 }));
    EXPECT_EQ (p.lockRow, (Rectangle<int> { 1, 245, 798, 18 }));
    EXPECT_EQ (p.onOffRow, (Rectangle<int> { 1, 273, 798, 21 }));
    EXPECT_EQ (p.rateRow, (Rectangle<int> { 1, 303, 798, 34 }));
    // The band 347..392, its top moved down by 2 and by 6 more.
    EXPECT_EQ (p.controlRow, (Rectangle<int> { 4, 355, 787, 37 }));
}

TEST (StepLfoLayout, TinyPagesGiveNoNegativeSizes)
{
    // Sizes 0×0, 3×2 and 10×10 must give no negative width or height in any of the six rows.
    for (auto [w, h] : { std::pair { 0, 0 }, std::pair { 3, 2 }, std::pair { 10, 10 } })
    {
        const auto p = L::page (w, h);
        for (auto r : { p.waveSelector, p.stepRow, p.lockRow, p.onOffRow, p.rateRow, p.controlRow })
        {
            EXPECT_GE (r.getWidth(), 0) << w << "x" << h;
            EXPECT_GE (r.getHeight(), 0) << w << "x" << h;
        }
    }
}

TEST (StepLfoLayout, StepRowOf800HasSixteenSlidersWithTwoPixelGaps)
{
    const auto r = L::stepRow (800, 160);
    // Columns start at x 9 and repeat every 49 pixels; each slider is 47 wide, which leaves a
    // 2-pixel gap.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ (r.sliders[(size_t) k], (Rectangle<int> { 9 + 49 * k, 0, 47, 160 })) << k;

    EXPECT_EQ (r.popup, (Rectangle<int> { 0, 0, 240, 76 }));
    // At width 40 each column is under 3 pixels wide, so its slider gets width 0.
    EXPECT_EQ (L::stepRow (40, 10).sliders[0].getWidth(), 0) << "columns under 3 pixels leave no slider";

    // Cells take each slider's x and width with the given height of 18, so cell 15 sits at 9 + 49
    // × 15 = 744 and is 47 wide.
    const auto cells = L::cellsFromColumns (r.sliders, 18);
    EXPECT_EQ (cells[15], (Rectangle<int> { 744, 0, 47, 18 }));
}

TEST (StepLfoLayout, WaveCallOutOf300By100)
{
    // At 300 by 100, twelve cells of 42 by 49 form two rows of six from x 1 and y 1, so cell 5
    // sits at 1 + 42 × 5 = 211. Cell 12 is a column at 253 that spans both rows and is 98 high.
    const auto cells = L::waveCallOut (300, 100);
    EXPECT_EQ (cells[0], (Rectangle<int> { 1, 1, 42, 49 }));
    EXPECT_EQ (cells[5], (Rectangle<int> { 211, 1, 42, 49 }));
    EXPECT_EQ (cells[6], (Rectangle<int> { 1, 50, 42, 49 }));
    EXPECT_EQ (cells[12], (Rectangle<int> { 253, 1, 42, 98 }));
}

TEST (StepLfoLayout, WaveSelectorCentresFourteenCells)
{
    // Fourteen cells of 56 use 784 of the 796 pixels. The remaining 12 are split evenly, so the
    // first cell starts at 6 and the last at 6 + 13 × 56 = 734.
    const auto cells = L::waveSelector (796, 40);
    EXPECT_EQ (cells[0], (Rectangle<int> { 6, 0, 56, 40 }));
    EXPECT_EQ (cells[13], (Rectangle<int> { 734, 0, 56, 40 }));
}

TEST (StepLfoLayout, ControlRowOf800By60)
{
    const auto r = L::controlRow (800, 60);
    EXPECT_EQ (r.presetButton, (Rectangle<int> { 2, 9, 60, 41 }));
    EXPECT_EQ (r.speedLabel, (Rectangle<int> { 70, 9, 34, 41 }));
    EXPECT_EQ (r.speedMenu, (Rectangle<int> { 112, 9, 64, 41 }));
    EXPECT_EQ (r.startKnob, (Rectangle<int> { 187, 9, 72, 41 }));
    EXPECT_EQ (r.sizeKnob, (Rectangle<int> { 267, 9, 72, 41 }));
    EXPECT_EQ (r.swingKnob, (Rectangle<int> { 347, 9, 93, 41 }));
    EXPECT_EQ (r.modeLabel, (Rectangle<int> { 450, 9, 88, 41 }));
    EXPECT_EQ (r.modeButton, (Rectangle<int> { 546, 9, 56, 41 }));
    // Block at 608, 160 wide; pairs 49 wide, 7 apart, captions above the pairs' row at 27.
    EXPECT_EQ (r.captions[0], (Rectangle<int> { 614, 0, 49, 23 }));
    EXPECT_EQ (r.pairs[0], (Rectangle<int> { 614, 27, 49, 32 }));
    // Pairs sit 49 + 7 = 56 apart, so pair 2 starts at 614 + 2 × 56 = 726.
    EXPECT_EQ (r.pairs[2], (Rectangle<int> { 726, 27, 49, 32 }));
    // Two 8-pixel strips at the far end, one pixel apart, each running from y 1 to 59.
    EXPECT_EQ (r.left, (Rectangle<int> { 781, 1, 8, 58 }));
    EXPECT_EQ (r.right, (Rectangle<int> { 790, 1, 8, 58 }));
}

TEST (StepLfoLayout, RndRstPairSplitsAroundAGap)
{
    // At width 49 the pair splits into 23 pixels, a gap of 2, then 24 pixels starting at 25.
    const auto pair = L::rndRstPair (49, 32);
    EXPECT_EQ (pair[0], (Rectangle<int> { 0, 0, 23, 32 }));
    EXPECT_EQ (pair[1], (Rectangle<int> { 25, 0, 24, 32 }));
}

TEST (StepLfoLayout, StepWindowWrapsAndClamps)
{
    struct Case
    {
        int start, size;
        std::vector<int> inside;
    };

    // The window covers size + 1 steps from start and wraps past 15 to 0, so start 14 with size 3
    // covers 14, 15, 0 and 1. Start 20 is clamped to 15 and size -3 to 0, which leaves step 15
    // alone.
    const std::vector<Case> cases {
        { 0, 15, { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15 } },
        { 14, 3, { 14, 15, 0, 1 } },
        { 0, 0, { 0 } },
        { 20, -3, { 15 } },
    };

    for (const auto& c : cases)
    {
        std::array<bool, 16> expected {};
        for (auto s : c.inside)
            expected[(size_t) s] = true;
        EXPECT_EQ (L::stepWindow (c.start, c.size), expected) << c.start << " " << c.size;
    }
}
