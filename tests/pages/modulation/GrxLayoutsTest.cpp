/*
 * Checks the fixed pixel layouts of the envelope page, its envelope panel, the phase bar and the
 * preset bar at known sizes, and that sizes too small for the layout still yield no negative
 * widths or heights.
 */
#include "pages/modulation/OrvGRX_Layouts.h"

#include <gtest/gtest.h>

using R = juce::Rectangle<int>;

TEST (GrxLayouts, PageAt600By300)
{
    const auto layout = OrvGRX_Layouts::page (600, 300);

    EXPECT_EQ (layout.envPanel, R (0, 0, 600, 255));
    EXPECT_EQ (layout.controlRow, R (12, 265, 576, 20));
    EXPECT_EQ (layout.label, R (12, 267, 60, 16));
    EXPECT_EQ (layout.rate, R (81, 265, 72, 20));
    EXPECT_EQ (layout.sync, R (162, 265, 43, 20));
    EXPECT_EQ (layout.buttons[0], R (451, 261, 34, 27));
    EXPECT_EQ (layout.buttons[3], R (553, 261, 34, 27));
    EXPECT_EQ (layout.presetBar, R (219, 259, 219, 31));
}

TEST (GrxLayouts, EnvPanelAt600By255)
{
    const auto layout = OrvGRX_Layouts::envPanel (600, 255);

    EXPECT_EQ (layout.field, R (13, 19, 574, 202));
    EXPECT_EQ (layout.firstLabel, R (13, 222, 195, 32));
    EXPECT_EQ (layout.secondLabel, R (209, 222, 349, 32));
    EXPECT_EQ (layout.barStrip, R (13, 7, 574, 5));
}

TEST (GrxLayouts, PhaseBarIsMeasuredFromThePanelsLeftEdge)
{
    const R strip (13, 7, 574, 5);

    // The bar is measured from the panel's left edge: its right edge is phase × 574, here 287, and
    // it starts at the strip's left edge of 13, giving a width of 274.
    EXPECT_EQ (OrvGRX_Layouts::phaseBar (0.5, 574, strip), juce::Rectangle<float> (13.0f, 7.0f, 274.0f, 5.0f));
    EXPECT_EQ (OrvGRX_Layouts::phaseBar (1.0, 574, strip).getRight(), 574.0f);
    EXPECT_TRUE (OrvGRX_Layouts::phaseBar (0.0, 574, strip).isEmpty());
    // 0.02 × 574 ≈ 11.5 lies left of the strip's left edge at 13, so the bar is empty.
    EXPECT_TRUE (OrvGRX_Layouts::phaseBar (0.02, 574, strip).isEmpty());
}

TEST (GrxLayouts, PresetBarAndDegenerateSizes)
{
    const auto bar = OrvGRX_Layouts::presetBar (220, 31);
    // At 220 by 31 the three parts sit in a row, inset 6 pixels at each side and 3 at the top and
    // bottom.
    EXPECT_EQ (bar.previous, R (6, 3, 26, 25));
    EXPECT_EQ (bar.preset, R (32, 3, 156, 25));
    EXPECT_EQ (bar.next, R (188, 3, 26, 25));

    // Zero, one-pixel and tiny sizes, where the layout's margins exceed the space available.
    for (const auto& size : { juce::Point<int> (0, 0), juce::Point<int> (1, 1), juce::Point<int> (3, 2) })
    {
        const auto page = OrvGRX_Layouts::page (size.x, size.y);
        const auto panel = OrvGRX_Layouts::envPanel (size.x, size.y);

        for (const auto& r : { page.envPanel, page.controlRow, page.label, page.rate, page.sync, page.presetBar,
                               panel.field, panel.labelRow, panel.firstLabel, panel.secondLabel, panel.barStrip })
        {
            EXPECT_GE (r.getWidth(), 0);
            EXPECT_GE (r.getHeight(), 0);
        }
    }
}
