/*
 * Tests the panel base class and the shared objects it gives its subclasses: the seventeen-colour
 * theme, the map from step-row kinds to display rows, and a viewport. CountingPanel exposes the
 * base's protected members and counts updateCompColor calls. With it the tests show that panels
 * share one theme and one row map, and that setBaseColor triggers a recolour without keeping the
 * colour.
 */
#include "editor/Mslider_utils.h"
#include "editor/OrvCustomViewPort.h"
#include "editor/VuvEDO2_GuiBase.h"
#include "editor/VuvEDO2_Theme.h"

#include <gtest/gtest.h>

namespace
{
struct CountingPanel : VuvEDO2_GuiBase
{
    void updateCompColor() override { ++recolours; }

    juce::Colour storedBaseColour() const { return baseColour; }
    juce::Rectangle<int> storedBounds() const { return guiBounds; }
    juce::Rectangle<float> storedBoundsF() const { return guiBoundsF; }
    const VuvEDO2_Theme& sharedTheme() const { return *theme; }
    const Mslider_utils& sharedRows() const { return *msliderUtils; }

    int recolours = 0;
};
} // namespace

TEST (Theme, HoldsTheSeventeenColoursInIndexOrder)
{
    const juce::uint32 expected[] = { 0xff1d1d1d, 0xff030303, 0xff2d90f5, 0xff6db3f8, 0xff50c9c6, 0xff4bc16b,
                                      0xfff3d445, 0xfffb822c, 0xffdf6f72, 0xff303030, 0xffdddddd, 0xff282828,
                                      0xff282828, 0xff858585, 0xff303030, 0xff1d4443, 0xffefe1cd };
    const VuvEDO2_Theme theme;

    for (int i = 0; i < VuvEDO2_Theme::numColours; ++i)
        EXPECT_EQ (theme.colour (i).getARGB(), expected[i]) << i;

    // Indices outside 0 to 16 are clamped to the nearest end.
    EXPECT_EQ (theme.colour (-1), theme.colour (0));
    EXPECT_EQ (theme.colour (17), theme.colour (16));
}

TEST (StepRowMap, MapsRowKindsToTheDisplayOrder)
{
    const Mslider_utils rows;
    const std::pair<MsliderParam, int> cases[] = { { pitch, 0 }, { stepOnOff, 1 },   { octave, 2 }, { velocity, 3 },
                                                   { gate, 4 },  { probability, 5 }, { shift, 6 } };

    for (const auto& [kind, row] : cases)
        EXPECT_EQ (rows.rowKind (kind), row) << kind;

    // Kinds outside 0 to 6 map to −1, which is no row.
    EXPECT_EQ (rows.rowKind (7), -1);
    EXPECT_EQ (rows.rowKind (-1), -1);
}

TEST (PanelBase, SharesOnePaletteAndRowMapAndDoesNotKeepAGivenColour)
{
    CountingPanel first, second;
    EXPECT_EQ (&first.sharedTheme(), &second.sharedTheme());
    EXPECT_EQ (&first.sharedRows(), &second.sharedRows());
    EXPECT_TRUE (first.storedBounds().isEmpty());
    EXPECT_TRUE (first.storedBoundsF().isEmpty());

    auto red = juce::Colour (0xffff0000);
    first.setBaseColor (red);
    EXPECT_EQ (first.recolours, 1);
    // The recolour ran once, but the stored base colour stays transparent black.
    EXPECT_EQ (first.storedBaseColour(), juce::Colour (0x00000000));
}

TEST (PanelBase, PaletteLivesWhileAPanelHoldsIt)
{
    const VuvEDO2_Theme* firstInstance = nullptr;
    {
        CountingPanel panel;
        firstInstance = &panel.sharedTheme();
        juce::SharedResourcePointer<VuvEDO2_Theme> held;
        // The count of two is the panel's holder plus this one.
        EXPECT_EQ (held.getReferenceCount(), 2);
        EXPECT_EQ (&held.get(), firstInstance);
    }

    juce::SharedResourcePointer<VuvEDO2_Theme> later;
    // Once the last holder is gone the theme is destroyed, so a new holder makes a fresh one with
    // a count of one.
    EXPECT_EQ (later.getReferenceCount(), 1) << "made again after the last holder went";
}

TEST (CustomViewPort, KeepsItsIdAndStartsAtTheLeft)
{
    OrvCustomViewPort viewport (1);
    EXPECT_EQ (viewport.getViewPortId(), 1);
    EXPECT_EQ (viewport.getHorizontalFraction(), 0.0);
}
