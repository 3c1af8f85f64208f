/*
 * Paints single labels through each label style into offscreen images and checks their pixels:
 * background fills, where text lands, and how label properties such as `index`, `fontface` and
 * `fontsize` steer the drawing. `colourLabel` sets the size, text and the two colours the checks
 * compare against. `drawLabel` paints one style's `drawLabel` into an image of the label's size.
 * `textPixels` counts pixels matching the text colour inside an area. Static helpers such as
 * `nameIndexFor` and `boxFor` are checked directly for their arithmetic.
 */
#include "lookandfeel/OrvCLAF_InfoSvgLabel.h"
#include "lookandfeel/OrvCLAF_NumbLabel.h"
#include "lookandfeel/OrvCLAF_TargetParamLabel.h"
#include "lookandfeel/OrvCLAF_TextLabels.h"
#include "support/StyleCanvas.h"

namespace
{
const auto background = juce::Colour (0xff202020);
const auto textColour = juce::Colour (0xffffffff);

// The text may be left empty, as the info icon case does.
void colourLabel (juce::Label& label, int width, int height, const juce::String& text = {})
{
    label.setSize (width, height);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, textColour);
}

template <typename Style>
juce::Image drawLabel (Style& style, juce::Label& label)
{
    return paintInto (label.getWidth(), label.getHeight(), [&] (juce::Graphics& g) { style.drawLabel (g, label); });
}

int textPixels (const juce::Image& image, juce::Rectangle<int> area)
{
    return countPixels (image, area, textColour, 80);
}
} // namespace

using LabelStyles = StyleTest;

TEST_F (LabelStyles, RowNameIndexIsClampedToTheSixNames)
{
    juce::Label label;
    EXPECT_EQ (OrvCLAF_TargetParamLabel::nameIndexFor (label), 0);

    // Pairs of stored value and expected index: integers clamp to 0 to 5, the string "2" is read
    // as a number while "x" gives 0, and 3.9 is cut down to 3.
    const std::pair<juce::var, int> cases[] = { { 7, 5 }, { -3, 0 }, { "2", 2 }, { 5, 5 }, { "x", 0 }, { 3.9, 3 } };

    for (const auto& [value, index] : cases)
    {
        label.getProperties().set ("index", value);
        EXPECT_EQ (OrvCLAF_TargetParamLabel::nameIndexFor (label), index) << value.toString();
    }
}

TEST_F (LabelStyles, RowNameDrawsTheGlyphsOfItsIndexNotItsText)
{
    juce::SharedResourcePointer<OrvCLAF_TargetParamLabel> style;
    juce::Label label;
    colourLabel (label, 120, 40, "ignored text");

    // Index 7 must draw exactly like index 5, so out-of-range values draw the last name.
    label.getProperties().set ("index", 7);
    const auto shift = drawLabel (*style, label);
    label.getProperties().set ("index", 5);
    EXPECT_TRUE (sameImage (shift, drawLabel (*style, label)));

    // Without the property the index is 0, whose drawing must differ from the clamped one.
    label.getProperties().remove ("index");
    const auto pitch = drawLabel (*style, label);
    EXPECT_FALSE (sameImage (pitch, shift));
    EXPECT_EQ (pitch.getPixelAt (0, 0).getAlpha(), 0) << "no background";
    // Rows 0 to 5 of the 40 px height lie inside the top 0.17 (6.8 px).
    EXPECT_EQ (textPixels (pitch, { 0, 0, 120, 6 }), 0) << "the top 0.17 of the height stays empty";
    EXPECT_GT (textPixels (pitch, pitch.getBounds()), 20);
}

TEST_F (LabelStyles, BoxedNumberFrameFollowsTheHeightAndVanishesWhenNarrow)
{
    // A 40 by 25 area is inset 1 px at the sides and 2 px top and bottom; at height 8 the vertical
    // inset drops to 0, and width 2 leaves no width at all.
    EXPECT_EQ (OrvCLAF_NumbLabel::boxFor ({ 0, 0, 40, 25 }), juce::Rectangle<int> (1, 2, 38, 21));
    EXPECT_EQ (OrvCLAF_NumbLabel::boxFor ({ 0, 0, 2, 25 }).getWidth(), 0);
    EXPECT_EQ (OrvCLAF_NumbLabel::boxFor ({ 0, 0, 3, 8 }), juce::Rectangle<int> (1, 0, 1, 8));

    juce::SharedResourcePointer<OrvCLAF_NumbLabel> style;
    juce::Label label;
    // Width 2 gives an empty box, so drawing the text "8" must match drawing no text.
    colourLabel (label, 2, 25, "8");
    const auto withText = drawLabel (*style, label);
    label.setText ({}, juce::dontSendNotification);
    EXPECT_TRUE (sameImage (withText, drawLabel (*style, label))) << "no visible text";
}

TEST_F (LabelStyles, TransposerScaleShowsItsThreeTextsWhateverItsText)
{
    juce::SharedResourcePointer<OrvCLAF_TpDispLabel> style;
    juce::Label label;
    colourLabel (label, 300, 20, "anything");

    const auto image = drawLabel (*style, label);
    // Text must appear at the left, in the centre (140 to 160) and at the right of a 300 px label,
    // with nothing from 60 to 120, although the label's own text is "anything".
    EXPECT_GT (textPixels (image, { 0, 0, 40, 20 }), 10);
    EXPECT_GT (textPixels (image, { 140, 0, 20, 20 }), 5);
    EXPECT_GT (textPixels (image, { 260, 0, 40, 20 }), 10);
    EXPECT_EQ (textPixels (image, { 60, 0, 60, 20 }), 0);
}

TEST_F (LabelStyles, RecorderLabelDefaultsToMediumAtEightTenths)
{
    juce::SharedResourcePointer<OrvCLAF_SecLabel4> style;
    juce::Label label;
    colourLabel (label, 200, 30, "Rec Length");
    const auto byDefault = drawLabel (*style, label);

    // Setting the defaults explicitly, Medium at 0.8, must reproduce the drawing with no
    // properties set.
    label.getProperties().set ("fontface", "Medium");
    label.getProperties().set ("fontsize", 0.8);
    EXPECT_TRUE (sameImage (byDefault, drawLabel (*style, label)));

    label.getProperties().set ("fontface", "Black");
    EXPECT_FALSE (sameImage (byDefault, drawLabel (*style, label)));

    // A size that is not a number, here the string "nan", falls back to 0.8.
    label.getProperties().set ("fontsize", "nan");
    label.getProperties().set ("fontface", "Medium");
    EXPECT_TRUE (sameImage (byDefault, drawLabel (*style, label)));
}

TEST_F (LabelStyles, PlainLabelsFillTheirBackgroundAndDrawTheirText)
{
    juce::SharedResourcePointer<OrvCLAF_SectionLabel> section;
    juce::SharedResourcePointer<OrvCLAF_StepPosLabel> stepPos;
    juce::SharedResourcePointer<OrvCLAF_ValDispLabel> valDisp;
    juce::Label label;
    colourLabel (label, 100, 20, "8");

    // Each of the three styles must fill the label background, seen at the top-left pixel, and
    // draw the text "8".
    for (const auto& image : { drawLabel (*section, label), drawLabel (*stepPos, label), drawLabel (*valDisp, label) })
    {
        EXPECT_PIXEL (image, 0, 0, background);
        EXPECT_GT (textPixels (image, image.getBounds()), 5);
    }

    // Step numbers are always centred, section titles follow the label.
    label.setJustificationType (juce::Justification::centredLeft);
    EXPECT_GT (textPixels (drawLabel (*section, label), { 0, 0, 20, 20 }), 5);
    EXPECT_EQ (textPixels (drawLabel (*stepPos, label), { 0, 0, 20, 20 }), 0);
}

TEST_F (LabelStyles, TooltipKeepsTheLabelFontAndSqueezesLongTexts)
{
    juce::SharedResourcePointer<OrvCLAF_TooltipLabel> style;
    juce::Label label;
    label.setFont (juce::Font ("Light", 13.0f, juce::Font::plain));
    // `getLabelFont` must return the label's own font, here the one named "Light".
    EXPECT_EQ (style->getLabelFont (label).getTypefaceName(), "Light");

    colourLabel (label, 300, 20, "Swing  :  sets the swing depth (-100 to +100 %) of every second step of all blocks");
    const auto image = drawLabel (*style, label);
    // The checked area is the last 50 px of the 300 px label.
    EXPECT_GT (textPixels (image, { 250, 1, 49, 18 }), 5) << "squeezed to the width rather than cut short";
}

TEST_F (LabelStyles, InfoIconIsADiscWithTheLetterCutOut)
{
    juce::SharedResourcePointer<OrvCLAF_InfoSvgLabel> style;
    juce::Label label;
    colourLabel (label, 100, 100);

    const auto image = drawLabel (*style, label);
    const auto grey = juce::Colour (0xffcccccc);
    // The disc is the fixed grey 0xffcccccc whatever the label's colours are; the cut-out letter
    // parts and the corner outside the disc show the label's background.
    EXPECT_PIXEL (image, 15, 50, grey);
    EXPECT_PIXEL (image, 53, 24, background) << "dot";
    EXPECT_PIXEL (image, 50, 60, background) << "stem";
    EXPECT_PIXEL (image, 1, 1, background) << "outside the disc";
}
