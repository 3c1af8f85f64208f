/*
 * Tests the main-panel slider styles in two stages. First it checks the pure text and layout rules
 * in StyleRules against tables of inputs and expected outputs. Then it paints each slider style
 * into an image and probes chosen pixels. colourSlider fixes the colour ids the styles read,
 * drawLinear passes a chosen sliderPos with LinearBarVertical, and drawRotary passes a position
 * with angles of 1.2π to 2.8π. That sweep is centred on 2π, twelve o'clock, where position 0.5
 * lands.
 */
#include "lookandfeel/OrvCLAF_BarSliders.h"
#include "lookandfeel/OrvCLAF_ModKnob.h"
#include "lookandfeel/OrvCLAF_NumberBoxes.h"
#include "lookandfeel/StyleRules.h"
#include "support/StyleCanvas.h"

namespace
{
const auto background = juce::Colour (0xff101010);
const auto track = juce::Colour (0xff2d90f5);
const auto outline = juce::Colour (0xff808080);
const auto textColour = juce::Colour (0xffffffff);

void colourSlider (juce::Slider& slider, int width, int height)
{
    slider.setSize (width, height);
    slider.setColour (juce::Slider::backgroundColourId, background);
    slider.setColour (juce::Slider::trackColourId, track);
    slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
    slider.setColour (juce::Slider::textBoxTextColourId, textColour);
    // The highlight colour is set although none of these tests probe it, so a style that reads it
    // still gets a known colour.
    slider.setColour (juce::Slider::textBoxHighlightColourId, juce::Colour (0xff00ff00));
}

template <typename Style>
juce::Image drawLinear (Style& style, juce::Slider& slider, float sliderPos)
{
    return paintInto (slider.getWidth(), slider.getHeight(),
                      [&] (juce::Graphics& g)
                      {
                          style.drawLinearSlider (g, 0, 0, slider.getWidth(), slider.getHeight(), sliderPos, 0.0f, 0.0f,
                                                  juce::Slider::LinearBarVertical, slider);
                      });
}

template <typename Style>
juce::Image drawRotary (Style& style, juce::Slider& slider, float position = 0.5f)
{
    return paintInto (slider.getWidth(), slider.getHeight(),
                      [&] (juce::Graphics& g)
                      {
                          style.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), position,
                                                  juce::MathConstants<float>::pi * 1.2f,
                                                  juce::MathConstants<float>::pi * 2.8f, slider);
                      });
}
} // namespace

TEST (SliderTextRules, SwingReadsItsOffsetFromTheCentreInSinglePrecision)
{
    // The table covers both signs, both ends and values just either side of 1.0, where rounding of
    // the offset decides the text.
    const std::pair<double, const char*> cases[] = {
        { 1.0, "0%" },    { 1.01, "+1%" },  { 1.15, "+15%" }, { 1.25, "+25%" }, { 0.5, "-50%" },
        { 0.0, "-100%" }, { 2.0, "+100%" }, { 0.999, "-1%" }, { 1.0099, "0%" },
    };

    for (const auto& [value, text] : cases)
        EXPECT_EQ (StyleRules::swingText (value), text) << value;
}

TEST (SliderTextRules, RangeAndAmountTextsArePaddedPercentages)
{
    // The whole percent is truncated, so 0.999 gives 99.9 and then "099%". Values are padded to
    // three digits.
    const std::pair<double, const char*> ranges[] = {
        { 0.0, "000%" }, { 0.05, "005%" }, { 0.5, "050%" }, { 0.999, "099%" }, { 1.0, "100%" }
    };

    for (const auto& [value, text] : ranges)
        EXPECT_EQ (StyleRules::rangeText (value), text) << value;

    EXPECT_EQ (StyleRules::minRngText ("Min ", 0.5), "Min   :   050%");
    // A negative amount is shown without its sign: -0.25 reads "025%".
    EXPECT_EQ (StyleRules::minRngText ("Range", -0.25), "Range  :   025%");
    EXPECT_EQ (StyleRules::minRngText ("Range", 1.0), "Range  :   100%");
    // A NaN input prints as zero rather than as a NaN text.
    EXPECT_EQ (StyleRules::rangeText (std::numeric_limits<double>::quiet_NaN()), "000%");
}

TEST (SliderTextRules, GridCellsAndTheFilledCellTruncateTowardZero)
{
    // The filled cell is 9 minus the truncated value, for values between -1 and 10, both excluded.
    // For example, 4.2 truncates to 4 and gives cell 5, and -0.5 truncates to 0 and gives cell 9.
    // Values at 10 or above, or at -1 or below, give -1, which means no cell.
    const std::pair<double, int> cases[] = { { 9.0, 0 },   { 9.7, 0 },   { 0.0, 9 },   { -0.5, 9 }, { 4.2, 5 },
                                             { 10.0, -1 }, { -1.0, -1 }, { 12.0, -1 }, { -3.0, -1 } };

    for (const auto& [value, cell] : cases)
        EXPECT_EQ (StyleRules::gridFilledCell (value), cell) << value;

    // A 105 px column gives ten 10 px cells, and cell 9 starts at y 90. The last 5 px are left
    // unused.
    const auto cells = StyleRules::gridCells ({ 0, 0, 20, 105 });
    EXPECT_EQ (cells[0], juce::Rectangle<int> (0, 0, 20, 10));
    EXPECT_EQ (cells[9], juce::Rectangle<int> (0, 90, 20, 10));
    // The fill is inset by 3 on a 20 px cell and by 6 on a 40 px one. When the inset exceeds the
    // height, as with 4 - 12, the height is clamped to 0 and does not go negative.
    EXPECT_EQ (StyleRules::gridFillArea (cells[9], 20), juce::Rectangle<int> (3, 93, 14, 4));
    EXPECT_EQ (StyleRules::gridFillArea ({ 0, 0, 40, 4 }, 40), juce::Rectangle<int> (6, 6, 28, 0));
}

using SliderStyles = StyleTest;

TEST_F (SliderStyles, ValueBarFillsFromTheValueDownWithABrightLine)
{
    juce::SharedResourcePointer<OrvCLAF_MSlider> style;
    juce::Slider slider;
    colourSlider (slider, 40, 100);

    // sliderPos 40 puts the bright line on row 40. The column above it keeps only the faint tint,
    // and the bar below it fades toward the bottom.
    const auto image = drawLinear (*style, slider, 40.0f);
    EXPECT_PIXEL (image, 0, 50, background);
    EXPECT_PIXEL (image, 20, 40, track.brighter (0.7f));
    EXPECT_PIXEL (image, 20, 10, background.overlaidWith (track.darker (0.5f).withAlpha (0.1f)));

    // Brighter just under the line than at the bottom.
    EXPECT_GT (image.getPixelAt (20, 43).getBrightness(), image.getPixelAt (20, 97).getBrightness() + 0.1f);
}

TEST_F (SliderStyles, OctaveBarAtTheCentreDrawsOnlyTheLine)
{
    juce::SharedResourcePointer<OrvCLAF_OctSlider> style;
    juce::Slider slider;
    colourSlider (slider, 40, 100);
    const auto column = background.overlaidWith (track.darker (0.5f).withAlpha (0.1f));

    // At the centre position of 50, only the line is drawn. At 80 the bar fills from the centre
    // down to the value, and rows outside that span keep the column tint.
    const auto centred = drawLinear (*style, slider, 50.0f);
    EXPECT_PIXEL (centred, 20, 50, track.brighter (0.7f));
    EXPECT_PIXEL (centred, 20, 45, column);
    EXPECT_PIXEL (centred, 20, 55, column);

    const auto low = drawLinear (*style, slider, 80.0f);
    EXPECT_PIXEL (low, 20, 45, column);
    EXPECT_FALSE (nearColour (low.getPixelAt (20, 65), column, 10)) << "bar between the centre and the value";
    EXPECT_PIXEL (low, 20, 90, column);
}

TEST_F (SliderStyles, GridColumnFillsTheChosenCellAndDarkensItWhenDisabled)
{
    juce::SharedResourcePointer<OrvCLAF_GridSlider> style;
    juce::Slider slider (juce::Slider::LinearBarVertical, juce::Slider::NoTextBox);
    colourSlider (slider, 20, 100);
    // With the -2..12 range, values inside the -1..10 window pick a cell, and sliderPos is passed
    // as 0 because the grid reads the value itself.
    slider.setRange (-2.0, 12.0, 0.0);

    slider.setValue (9.7);
    const auto top = drawLinear (*style, slider, 0.0f);
    EXPECT_PIXEL (top, 10, 5, juce::Colour (0xffcccccc));
    EXPECT_PIXEL (top, 10, 95, background);
    // Row 10 is the border between cells 0 and 1, so it shows the cell outline colour.
    EXPECT_PIXEL (top, 10, 10, juce::Colour (0xff505050)) << "cell outline";

    slider.setValue (-0.5);
    slider.setEnabled (false);
    const auto bottom = drawLinear (*style, slider, 0.0f);
    // The value -0.5 selects cell 9 at the bottom, and disabling the slider darkens its fill by
    // 1.2.
    EXPECT_PIXEL (bottom, 10, 95, juce::Colour (0xffcccccc).darker (1.2f));
    EXPECT_PIXEL (bottom, 10, 5, background);

    slider.setValue (10.0);
    const auto none = drawLinear (*style, slider, 0.0f);
    // The value 10 is outside the window, so no cell is filled.
    EXPECT_EQ (countPixels (none, none.getBounds(), juce::Colour (0xffcccccc).darker (1.2f), 4), 0);
}

TEST_F (SliderStyles, NumberBoxDrawsItsTextInsideCornerBrackets)
{
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSlider> style;
    juce::Slider slider;
    // The range is set before the value so that 1.25 is not clamped to the default maximum of 10.
    // It should read "+25%" under the swing rule tested above.
    slider.setRange (0.0, 2.0, 0.0);
    slider.setName ("Swing");
    slider.setValue (1.25);
    colourSlider (slider, 80, 30);

    const auto image = drawRotary (*style, slider);
    EXPECT_PIXEL (image, 1, 1, outline);
    EXPECT_PIXEL (image, 40, 1, background) << "no frame between the brackets";
    EXPECT_GT (countPixels (image, { 15, 5, 50, 20 }, textColour), 10);
}

TEST_F (SliderStyles, DisabledBoxesDrawNeitherTextNorFullFrame)
{
    juce::SharedResourcePointer<OrvCLAF_NumbBoxSliderNoLabel> noLabel;
    juce::SharedResourcePointer<OrvCLAF_NumbBox> numbBox;
    juce::Slider slider;
    slider.setRange (0.0, 128.0, 1.0);
    slider.setValue (16.0);
    colourSlider (slider, 60, 24);
    slider.setEnabled (false);

    const auto recLength = drawRotary (*noLabel, slider);
    // A disabled box with no label fills its whole 58 × 22 interior with the background darkened
    // by 0.2, with no text on it.
    EXPECT_EQ (countPixels (recLength, { 1, 1, 58, 22 }, background.darker (0.2f), 2), 58 * 22);

    const auto block = drawRotary (*numbBox, slider);
    EXPECT_EQ (countPixels (block, { 2, 2, 56, 20 }, textColour, 60), 0);

    slider.setEnabled (true);
    EXPECT_GT (countPixels (drawRotary (*numbBox, slider), { 2, 2, 56, 20 }, textColour, 60), 10);
}

TEST_F (SliderStyles, DepthKnobShowsNoArcAtItsCentreAndAnArcTowardTheValue)
{
    const auto start = juce::MathConstants<float>::pi * 1.2f, end = juce::MathConstants<float>::pi * 2.8f;
    // At position 0.5 the arc is empty. At 1.0 it ends at 0.8π, half of the 1.6π sweep.
    const auto centre = OrvCLAF_ModKnob::valueArc (0.5f, start, end);
    EXPECT_EQ (centre.from, 0.0f);
    EXPECT_EQ (centre.to, 0.0f);
    EXPECT_FLOAT_EQ (OrvCLAF_ModKnob::valueArc (1.0f, start, end).to, 0.8f * juce::MathConstants<float>::pi);
    EXPECT_FLOAT_EQ (OrvCLAF_ModKnob::valueArc (0.0f, start, end).from, -0.1f);

    juce::SharedResourcePointer<OrvCLAF_ModKnob> style;
    juce::Slider slider;
    colourSlider (slider, 60, 60);

    // A point on the right half of the ring, a quarter turn from the top.
    const auto ringPoint = juce::Point<int> (30 + 24, 30);
    EXPECT_PIXEL (drawRotary (*style, slider, 0.5f), ringPoint.x, ringPoint.y, outline);
    EXPECT_PIXEL (drawRotary (*style, slider, 1.0f), ringPoint.x, ringPoint.y,
                  outline.overlaidWith (track.withAlpha (0.85f)));
    EXPECT_PIXEL (drawRotary (*style, slider, 0.5f), 30, 5, background) << "gap at twelve o'clock";
}

TEST_F (SliderStyles, AmountTextBrightensItsBackgroundOnlyUnderTheMouse)
{
    juce::SharedResourcePointer<OrvCLAF_MinRngSlider> style;
    juce::Slider slider;
    slider.setName ("Min ");
    // The slider keeps its default 0..10 range, so 0.5 is inside it. The test draws without any
    // mouse over the slider, so the corner must keep the plain background.
    slider.setValue (0.5);
    colourSlider (slider, 120, 20);

    const auto image = drawRotary (*style, slider);
    EXPECT_PIXEL (image, 0, 0, background);
    EXPECT_GT (countPixels (image, image.getBounds(), textColour), 10);
}
