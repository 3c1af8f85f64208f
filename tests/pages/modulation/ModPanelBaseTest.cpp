/*
 * Checks the shared base of the modulation widgets: its starting colour, slot and sync-division
 * names, how setBaseColor stores a colour and recolours through updateCompColor, the theme it
 * hands out, and how makePanelKnob sets up a knob. Two small subclasses make the protected colour
 * and theme readable or push the colour into a child label.
 */
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "pages/modulation/OrvMod2_GuiBase.h"

#include <gtest/gtest.h>

namespace
{
struct RecolouringWidget : OrvMod2_GuiBase
{
    // setBaseColor calls this, which the second test relies on, so the label takes the new colour
    // within that same call.
    void updateCompColor() override { child.setColour (juce::Label::textColourId, baseColor); }

    juce::Label child;
};

struct PlainWidget : OrvMod2_GuiBase
{
    juce::Colour colour() const { return baseColor; }
    const OrvMod2_ColorTheme& theme() const { return *colorTheme; }
};
} // namespace

TEST (ModPanelBase, StartsWhiteOnSlotZeroWithTheTwentySevenDivisionNames)
{
    const PlainWidget widget;

    EXPECT_EQ (widget.colour().getARGB(), 0xffffffffu);
    EXPECT_EQ (widget.getSlotIndex(), 0);
    EXPECT_EQ (widget.getSyncDivName (0), "16/1");
    EXPECT_EQ (widget.getSyncDivName (13), "1/2T");
    EXPECT_EQ (widget.getSyncDivName (26), "1/64");
    // The 27 names run from 16/1 down to 1/64, with dotted and triplet values between, so index 13
    // falls on 1/2T.
    EXPECT_EQ (juce::StringArray (OrvMod2_GuiBase::syncDivisionNames().data(), 27).joinIntoString (" "),
               "16/1 8/1 4/1 2/1D 4/1T 2/1 1/1D 2/1T 1/1 1/2D 1/1T 1/2 1/4D 1/2T 1/4 1/8D 1/4T 1/8 1/16D 1/8T "
               "1/16 1/32D 1/16T 1/32 1/64D 1/32T 1/64");
}

TEST (ModPanelBase, SetBaseColorStoresTheColourAndRecoloursChildrenAtOnce)
{
    PlainWidget plain;
    juce::Colour red (0xffff0000);
    plain.setBaseColor (red);
    EXPECT_EQ (plain.colour(), red);

    RecolouringWidget widget;
    juce::Colour green (0xff00ff00);
    widget.setBaseColor (green);
    EXPECT_EQ (widget.child.findColour (juce::Label::textColourId), green);
}

TEST (ModPanelBase, ThemeIsRebuiltWithTheSameColoursAfterTheLastWidgetGoes)
{
    const auto check = [] (const OrvMod2_ColorTheme& theme)
    {
        EXPECT_EQ (theme.backgroundColour.getARGB(), 0xff202020u);
        EXPECT_EQ (theme.slotColours[0].getARGB(), 0xff7ce8f4u);
        EXPECT_EQ (theme.slotColours[1].getARGB(), 0xff27a865u);
        EXPECT_EQ (theme.slotColours[2].getARGB(), 0xfffcf012u);
        EXPECT_EQ (theme.slotColours[3].getARGB(), 0xfffa7c68u);
        EXPECT_EQ (theme.textColour.getARGB(), 0xffccccccu);
    };

    {
        // The first widget lives in its own scope, so the theme goes with it and has to be built
        // again for the second widget.
        auto first = std::make_unique<PlainWidget>();
        check (first->theme());
    }
    const PlainWidget again;
    check (again.theme());
}

TEST (ModPanelBase, MakePanelKnobGivesARotaryZeroToOneKnobWithoutTextBox)
{
    PlainWidget panel;
    OrvMod2_CLAF_NumbBoxSlider style;
    juce::Slider knob (juce::Slider::LinearBar, juce::Slider::TextBoxLeft);
    // It starts as a bar with a text box and a -5..5 range in steps of 1, which shows that
    // makePanelKnob replaces each of these settings.
    knob.setRange (-5.0, 5.0, 1.0);

    panel.makePanelKnob (knob, style, "LFO Rate", "Rate");

    EXPECT_EQ (knob.getParentComponent(), &panel);
    EXPECT_TRUE (knob.isVisible());
    EXPECT_EQ (knob.getName(), "LFO Rate");
    EXPECT_EQ (knob.getTooltip(), "Rate");
    EXPECT_EQ (&knob.getLookAndFeel(), &style);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryHorizontalVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.0);
    // The expected arc runs from 1.2π to 2.8π radians.
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().startAngleRadians, 3.7699115f);
    EXPECT_FLOAT_EQ (knob.getRotaryParameters().endAngleRadians, 8.796459f);
    // Clears the style from the knob so that no component still refers to it once it is destroyed.
    knob.setLookAndFeel (nullptr);
}
