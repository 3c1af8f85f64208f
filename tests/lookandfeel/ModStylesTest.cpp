/*
 * Checks the modulation-panel look-and-feel classes by painting tabs, combo boxes, popup items,
 * sliders, buttons and labels into images, then asserting on single pixels, pixel counts and
 * whole-image equality. The helpers in the anonymous namespace give each component a fixed size,
 * text and colour set, so expected pixels can be written as blends of the shared colour constants
 * instead of hard-coded results. Each style comes through juce::SharedResourcePointer, so every
 * holder in the process shares one instance, and colours set on it stay set while any holder
 * lives. A few tests call pure helpers on the styles, such as stroke widths and wave shapes,
 * without painting.
 */
#include "lookandfeel/ModStyleRules.h"
#include "lookandfeel/OrvMod2_CLAF_BarSliders.h"
#include "lookandfeel/OrvMod2_CLAF_FlatMenu.h"
#include "lookandfeel/OrvMod2_CLAF_Labels.h"
#include "lookandfeel/OrvMod2_CLAF_NumberBoxes.h"
#include "lookandfeel/OrvMod2_CLAF_PushButtons.h"
#include "lookandfeel/OrvMod2_CLAF_StepButtons.h"
#include "lookandfeel/OrvMod2_CLAF_TabbedComp.h"
#include "lookandfeel/OrvMod2_CLAF_WaveButtons.h"
#include "support/MouseOver.h"
#include "support/ButtonCanvas.h"

namespace
{
// Expected pixels below are computed from these same constants with brighter, darker,
// interpolatedWith or overlaidWith. Changing one constant therefore moves the painted and the
// expected colour together.
const auto offColour = juce::Colour (0xff303030);
const auto onColour = juce::Colour (0xff50c9c6);
const auto offText = juce::Colour (0xff909090);
const auto onText = juce::Colour (0xffffffff);
const auto background = juce::Colour (0xff101010);
const auto track = juce::Colour (0xfffb822c);
const auto outline = juce::Colour (0xff808080);

// Sets all four TextButton colour ids so that any style choosing its fill and text colours from
// the button gets known values. The text defaults to empty, which the rate-mode switch test relies
// on.
void colourButton (juce::Button& button, int width, int height, const juce::String& text = {})
{
    button.setSize (width, height);
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, offColour);
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setColour (juce::TextButton::textColourOffId, offText);
    button.setColour (juce::TextButton::textColourOnId, onText);
}

// The range is set before the value because juce::Slider clamps setValue to the current range; a
// value of 12 set first would be clamped to the default maximum of 10. An interval of 0 means
// values are never snapped. The name is set because the tests change it to pick different
// drawings.
void colourSlider (juce::Slider& slider, int width, int height, const juce::String& name, double value)
{
    slider.setSize (width, height);
    slider.setName (name);
    slider.setRange (0.0, 20.0, 0.0);
    slider.setValue (value);
    slider.setColour (juce::Slider::backgroundColourId, background);
    slider.setColour (juce::Slider::trackColourId, track);
    slider.setColour (juce::Slider::thumbColourId, track);
    slider.setColour (juce::Slider::textBoxTextColourId, onText);
    slider.setColour (juce::Slider::textBoxOutlineColourId, outline);
}

// Passes a fixed position of 0.5 and angles 0 to 1. The tests using this helper change only
// slider.setValue between drawings, so the pictures they compare must follow the slider's own
// value and not the position argument.
juce::Image drawRotary (juce::LookAndFeel& style, juce::Slider& slider)
{
    return paintInto (
        slider.getWidth(), slider.getHeight(),
        [&] (juce::Graphics& g)
        { style.drawRotarySlider (g, 0, 0, slider.getWidth(), slider.getHeight(), 0.5f, 0.0f, 1.0f, slider); });
}

// A vertical bar slider as the toolkit lays it out: the track is the whole slider.
juce::Image drawVertical (juce::LookAndFeel& style, juce::Slider& slider)
{
    // Converts a value in 0..1 to the top of the bar in pixels, counted from the top edge. For
    // example, value 0.5 on a 100 px slider gives 100 - 50 = 50. This only makes sense once the
    // range is 0..1, which is why the probability test resets it.
    const auto h = static_cast<float> (slider.getHeight());
    const auto pos = h - static_cast<float> (slider.getValue()) * h;
    return paintInto (slider.getWidth(), slider.getHeight(),
                      [&] (juce::Graphics& g)
                      {
                          // The full height is passed as minSliderPos and 0 as maxSliderPos, so
                          // the bar can span the whole slider.
                          style.drawLinearSlider (g, 0, 0, slider.getWidth(), slider.getHeight(), pos, h, 0.0f,
                                                  juce::Slider::LinearBarVertical, slider);
                      });
}

// The text is set with dontSendNotification so no listeners fire. The label tests then override
// single colours to find out which ones each style honours.
void colourLabel (juce::Label& label, int width, int height, const juce::String& text)
{
    label.setSize (width, height);
    label.setText (text, juce::dontSendNotification);
    label.setColour (juce::Label::backgroundColourId, background);
    label.setColour (juce::Label::textColourId, onColour);
}

template <typename Style>
juce::Image drawLabel (Style& style, juce::Label& label)
{
    return paintInto (label.getWidth(), label.getHeight(), [&] (juce::Graphics& g) { style.drawLabel (g, label); });
}
} // namespace

using ModStyles = StyleTest;

// Two text colours are set on the shared tab style, and tab 1 is made the front tab. The test then
// checks the tab width rule, the one-pixel spacing, the fill of front and back tabs, and which
// text colour lands in which tab.
TEST_F (ModStyles, KindTabsAreFlatOnePixelApartInTheSlotPanelsColours)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_TabbedComp> style;
    // These colours persist on the shared instance for as long as any SharedResourcePointer to it
    // exists, so later holders in the same process also see them.
    style->setColour (juce::TabbedButtonBar::frontTextColourId, juce::Colour (0xffdddddd));
    style->setColour (juce::TabbedButtonBar::tabTextColourId, juce::Colour (0xff5c5c5c));

    juce::TabbedButtonBar bar (juce::TabbedButtonBar::TabsAtTop);
    bar.setLookAndFeel (&style.get());
    const auto tabColour = juce::Colour (0xff202020);

    for (auto* name : { "LFO", "P-LFO", "S-LFO", "GRADIX", "S&H" })
        bar.addTab (name, tabColour, -1);

    // With tab 1 in front, P-LFO should use the front text colour and the unselected LFO tab
    // should use the tab text colour.
    bar.setCurrentTabIndex (1);
    bar.setSize (600, 20);

    auto* lfo = bar.getTabButton (0);
    // The expected width is 80 for a depth of 20, which is four times the depth.
    EXPECT_EQ (style->getTabButtonBestWidth (*lfo, 20), 80) << "a short text gets four depths";

    const auto image = snapshot (bar);
    const auto first = lfo->getBounds(), second = bar.getTabButton (1)->getBounds();
    EXPECT_EQ (second.getX(), first.getRight() + 1) << "one pixel apart";
    EXPECT_PIXEL (image, second.getX() + 2, 2, tabColour);
    // The back tab is expected slightly brighter than the tab colour, while the front tab keeps
    // the tab colour unchanged.
    EXPECT_PIXEL (image, first.getX() + 2, 2, tabColour.brighter (0.08f));
    EXPECT_PIXEL (image, first.getX() + 2, 19, tabColour.brighter (0.08f)) << "no line under the bar";
    // The column at first.getRight() is the one-pixel gap between the two tabs.
    EXPECT_EQ (image.getPixelAt (first.getRight(), 10).getAlpha(), 0) << "the gap shows what lies behind";
    EXPECT_GT (countPixels (image, second, juce::Colour (0xffdddddd), 30), 10);
    EXPECT_GT (countPixels (image, first, juce::Colour (0xff5c5c5c), 20), 10);
    // Zero pixels of the front text colour in the first tab shows that the front colour is used
    // only on the current tab.
    EXPECT_EQ (countPixels (image, first, juce::Colour (0xffdddddd), 30), 0);

    // Detaches the style before the bar goes out of scope, the usual JUCE rule so that no
    // component keeps pointing at a look-and-feel.
    bar.setLookAndFeel (nullptr);
}

TEST_F (ModStyles, ComboBoxArrowsFadeWhenDisabled)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> style;
    juce::ComboBox box;
    box.setSize (100, 20);
    box.setColour (juce::ComboBox::backgroundColourId, background);
    box.setColour (juce::ComboBox::outlineColourId, outline);
    box.setColour (juce::ComboBox::textColourId, onText);

    // Both calls pass the same box, and the font is expected to be 13 points in the SemiBold
    // typeface.
    EXPECT_FLOAT_EQ (style->getComboBoxFont (box).getHeightInPoints(), 13.0f);
    EXPECT_EQ (style->getComboBoxFont (box).getTypefaceName(), "SemiBold");

    juce::Label label;
    style->positionComboBoxText (box, label);
    // The label ends at x 1 + 80 = 81, which is exactly where the arrow button starts in the
    // drawComboBox call below (buttonX 81, width 19). Text and arrow therefore never overlap.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (1, 1, 80, 19));
    EXPECT_EQ (label.getJustificationType(), juce::Justification::centredLeft);

    auto draw = [&]
    {
        // The arguments are width 100, height 20, not pressed, and an arrow button at x 81, y 0,
        // 19 wide and 20 high.
        return paintInto (100, 20,
                          [&] (juce::Graphics& g) { style->drawComboBox (g, 100, 20, false, 81, 0, 19, 20, box); });
    };

    // The upper arrow spans rows 5 to 9 around x 90.
    const auto enabled = draw();
    // When enabled, the arrow pixel blends the background 0.6 of the way toward the text colour.
    EXPECT_PIXEL (enabled, 90, 8, background.interpolatedWith (onText, 0.6f));
    EXPECT_PIXEL (enabled, 50, 0, outline);
    EXPECT_PIXEL (enabled, 50, 10, background);

    // The disabled look is read from the box itself, so only setEnabled changes between the two
    // drawings.
    box.setEnabled (false);
    const auto disabled = draw();
    // When disabled, the arrow blend drops to 0.3, half of the enabled value. The outline row
    // checked next stays the same, so only the arrow fades.
    EXPECT_PIXEL (disabled, 90, 8, background.interpolatedWith (onText, 0.3f));
    EXPECT_PIXEL (disabled, 50, 0, outline);
}

TEST_F (ModStyles, PopupItemsTickHighlightAndFade)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatMenu> style;
    const auto highlight = juce::Colour (0xff181f22);

    // The drawPopupMenuItem arguments are: not a separator, then active, highlighted and ticked
    // from the lambda, no submenu, the text "1/16", no shortcut, no icon and no text colour
    // override.
    auto item = [&] (bool active, bool highlighted, bool ticked)
    {
        return paintInto (200, 20,
                          [&] (juce::Graphics& g)
                          {
                              style->drawPopupMenuItem (g, { 0, 0, 200, 20 }, false, active, highlighted, ticked, false,
                                                        "1/16", "", nullptr, nullptr);
                          });
    };

    const auto ticked = item (true, false, true);
    // The rectangle covers x 6 to 20, the tick column. The unticked item drawn next must have no
    // white there.
    EXPECT_GT (countPixels (ticked, { 6, 1, 15, 18 }, juce::Colours::white, 80), 5) << "tick in the 15 px column";
    EXPECT_EQ (countPixels (item (true, false, false), { 6, 1, 15, 18 }, juce::Colours::white, 80), 0);

    EXPECT_PIXEL (item (true, true, false), 195, 2, highlight);
    // Highlighting needs both flags; an item that is inactive but highlighted leaves the corner
    // pixel fully transparent.
    EXPECT_EQ (item (false, true, false).getPixelAt (195, 2).getAlpha(), 0) << "an inactive item is never highlighted";

    // Returns the highest alpha of any pixel, so it measures how opaque the most solid part of the
    // text is.
    auto maxAlpha = [] (const juce::Image& image)
    {
        juce::uint8 alpha = 0;

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                alpha = std::max (alpha, image.getPixelAt (x, y).getAlpha());

        return alpha;
    };

    EXPECT_EQ (maxAlpha (item (true, false, false)), 255);
    // A tolerance of 2 allows for rounding of the half alpha, which is expected to be about 128 of
    // 255.
    EXPECT_NEAR (maxAlpha (item (false, false, false)), 128, 2) << "inactive text at half alpha";

    const auto separator = paintInto (
        200, 9,
        [&] (juce::Graphics& g) {
            // isSeparator is true here, so the text and flags are ignored. The 9 px height puts
            // the line on row 9 / 2 = 4, and the test checks that the row above it stays empty.
            style->drawPopupMenuItem (g, { 0, 0, 200, 9 }, true, true, false, false, false, "", "", nullptr, nullptr);
        });
    EXPECT_PIXEL (separator, 100, 4, juce::Colours::white.withAlpha (0.3f));
    EXPECT_EQ (separator.getPixelAt (100, 3).getAlpha(), 0);
}

TEST_F (ModStyles, RateBoxBarsAndTexts)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider> style;
    juce::Slider slider;
    // The bar colour is the orange track darkened by 1.9, and every bar check in this test
    // compares against it.
    const auto bar = track.darker (1.9f);

    // colourSlider gives a 0..20 range, yet the value 0.5 is expected to draw no bar. This means
    // the style reads the raw value and not its proportion of the range, where 0.5 of 20 would lie
    // near the bottom.
    colourSlider (slider, 102, 30, "Offset", 0.5);
    const auto centred = drawRotary (*style, slider);
    EXPECT_EQ (countPixels (centred, { 0, 0, 102, 30 }, bar, 2), 0) << "no bar at the centre";
    EXPECT_GT (countPixels (centred, { 0, 0, 102, 30 }, onText, 60), 10) << "0%";

    slider.setValue (0.0);
    const auto low = drawRotary (*style, slider);
    // At value 0 the bar starts at the left edge and reaches x 50 but not x 60 on a 102 px box, so
    // it runs from the left side up to about the middle.
    EXPECT_PIXEL (low, 0, 15, bar);
    EXPECT_PIXEL (low, 50, 1, bar);
    EXPECT_PIXEL (low, 60, 1, background);
    EXPECT_PIXEL (low, 50, 0, background) << "the bar leaves a pixel at the top";

    // With the name "Percent", the same style applies another rule: 0.015 draws no bar, while 0.5
    // fills from the top left corner.
    colourSlider (slider, 100, 30, "Percent", 0.015);
    EXPECT_EQ (countPixels (drawRotary (*style, slider), { 0, 0, 100, 30 }, bar, 2), 0);
    slider.setValue (0.5);
    EXPECT_PIXEL (drawRotary (*style, slider), 2, 2, bar);

    // The value text comes from the style's own rules, whatever the slider's text function says.
    colourSlider (slider, 100, 30, "LFO Rate", 1.0);
    slider.setTextValueSuffix ("sync");
    const auto synced = drawRotary (*style, slider);
    slider.setName ("1/64");
    slider.setTextValueSuffix ({});
    // Comparing the two drawings only shows that dropping the suffix and renaming to "1/64" change
    // nothing visible at value 1.0.
    EXPECT_TRUE (sameImage (synced, drawRotary (*style, slider)));
}

TEST_F (ModStyles, BracketedBoxAndSmoothingText)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_NumbBoxSlider2> brackets;
    juce::SharedResourcePointer<OrvMod2_CLAF_SmthSlider> smooth;
    juce::Slider slider;
    colourSlider (slider, 100, 25, "Swing", 0.625);

    // Corner arms 7 long at 0.4 alpha; nothing between them.
    const auto image = drawRotary (*brackets, slider);
    // The corner pixel at (3,0) lies on a bracket arm, blended 0.4 toward the outline colour. The
    // pixel at (50,0) sits between the arms and stays background.
    EXPECT_PIXEL (image, 3, 0, background.interpolatedWith (outline, 0.4f));
    EXPECT_PIXEL (image, 50, 0, background);
    EXPECT_GT (countPixels (image, { 10, 3, 80, 19 }, onText, 60), 10);

    // The box asks for "Robot Bold", which is no weight of the embedded face.
    EXPECT_EQ (brackets->getTypefaceForFont (OrvCLAF_Base::weightFont ("Robot Bold", 12.0f))->getStyle(), "Medium");

    // The same slider is reused, so colourSlider resets its size, name and value before the
    // smoothing style draws it.
    colourSlider (slider, 150, 20, "Smooth", 0.5);
    const auto smoothImage = drawRotary (*smooth, slider);
    EXPECT_PIXEL (smoothImage, 0, 0, background);
    EXPECT_GT (countPixels (smoothImage, smoothImage.getBounds(), onText, 60), 20);
}

TEST_F (ModStyles, ProbabilityBarAndStepWaveSlider)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_ProbLFO_ProbSlider> prob;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveSlider> wave;
    juce::Slider slider;
    colourSlider (slider, 21, 100, "", 0.0);
    // The range is reset to 0..1 so that drawVertical's position formula maps the value onto the
    // full height.
    slider.setRange (0.0, 1.0, 0.0);

    const auto empty = drawVertical (*prob, slider);
    EXPECT_EQ (countPixels (empty, { 2, 1, 17, 98 }, track, 2), 0) << "no bar at 0";
    EXPECT_PIXEL (empty, 10, 0, outline) << "line at the top";
    EXPECT_PIXEL (empty, 0, 50, outline) << "frame";

    slider.setValue (0.5);
    // At value 0.5 the bar top is 100 - 50 = 50, so y 75 lies inside the bar and y 25 above it.
    const auto half = drawVertical (*prob, slider);
    EXPECT_PIXEL (half, 10, 75, track);
    EXPECT_PIXEL (half, 10, 25, background);
    EXPECT_PIXEL (half, 1, 75, background) << "inset by a tenth of the track";

    slider.setValue (0.0);
    // Back at value 0 with suffix "3", the wave style has a shape to draw. The tint constant is
    // the translucent wash the style lays over the background.
    slider.setTextValueSuffix ("3");
    const auto tint = background.overlaidWith (track.darker (0.1f).withAlpha (0.1f));
    const auto flat = paintInto (21, 100,
                                 [&] (juce::Graphics& g)
                                 {
                                     // The background is filled first because the wave style
                                     // paints a translucent tint over whatever is already there.
                                     // The expected tint colour assumes this background.
                                     g.fillAll (background);
                                     // sliderPos equals the height, the bottom position, matching
                                     // the value 0 set above.
                                     wave->drawLinearSlider (g, 0, 0, 21, 100, 100.0f, 100.0f, 0.0f,
                                                             juce::Slider::LinearBarVertical, slider);
                                 });
    EXPECT_FALSE (nearColour (flat.getPixelAt (10, 98), tint, 10)) << "a flat line 2 px above the bottom";
    EXPECT_PIXEL (flat, 10, 50, tint);

    slider.setTextValueSuffix ({});
    slider.setValue (0.8);
    const auto none = paintInto (21, 100,
                                 [&] (juce::Graphics& g)
                                 {
                                     g.fillAll (background);
                                     wave->drawLinearSlider (g, 0, 0, 21, 100, 20.0f, 100.0f, 0.0f,
                                                             juce::Slider::LinearBarVertical, slider);
                                 });
    // With no suffix the style draws only the tint. All 21 × 100 = 2100 pixels must therefore
    // match it within a tolerance of 1.
    EXPECT_EQ (countPixels (none, none.getBounds(), tint, 1), 2100) << "only the tinted background";
    const juce::Rectangle<float> box { 0.0f, 0.0f, 20.0f, 100.0f };
    EXPECT_FALSE (wave->shapeFor ("12", 0.5, box).isEmpty());
    // shapeFor clamps the index taken from the text, so "13" gives the same path as "12" and "-4"
    // the same as "0".
    EXPECT_EQ (wave->shapeFor ("13", 0.5, box), wave->shapeFor ("12", 0.5, box)) << "clamped to the last wave";
    EXPECT_EQ (wave->shapeFor ("-4", 0.5, box), wave->shapeFor ("0", 0.5, box)) << "clamped to the first wave";
}

TEST_F (ModStyles, WaveButtonStrokeFollowsTheLastSizePainted)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_LfoButton> style;
    juce::TextButton button;
    colourButton (button, 30, 20, "Tri");

    // iconStrokeWidth reports the width worked out during the most recent paint, so it has to be
    // read after drawButton. A 30 × 20 button gives 1.53, while 10 × 10 gives 1.0.
    drawButton (*style, button);
    EXPECT_FLOAT_EQ (style->iconStrokeWidth(), 1.53f);

    button.setSize (10, 10);
    drawButton (*style, button);
    EXPECT_FLOAT_EQ (style->iconStrokeWidth(), 1.0f);

    button.setSize (40, 30);
    button.setButtonText ("not a wave");
    // An unknown text draws the same picture as "Sin", so unrecognised names fall back to that
    // shape.
    const auto unknown = drawButton (*style, button);
    button.setButtonText ("Sin");
    EXPECT_TRUE (sameImage (unknown, drawButton (*style, button)));
    EXPECT_PIXEL (unknown, 20, 2, offColour) << "the colour argument fills the frame";
    EXPECT_PIXEL (unknown, 0, 0, juce::Colours::black);

    button.setSize (1, 30);
    // On a button 1 px wide, all 30 pixels of the single column are expected to be black.
    EXPECT_EQ (countPixels (drawButton (*style, button), { 0, 0, 1, 30 }, juce::Colours::black, 0), 30);
}

TEST_F (ModStyles, StepWaveButtonsShowShapeZeroForUnknownTexts)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_SLfoButton> style;
    juce::TextButton button;
    colourButton (button, 40, 30, "Nonsense");

    const auto unknown = drawButton (*style, button);
    button.setButtonText ("Sin");
    // "Sin" and an unknown text draw alike, while "Bias" draws differently, so Sin is the shape
    // used as the default.
    EXPECT_TRUE (sameImage (unknown, drawButton (*style, button)));
    button.setButtonText ("Bias");
    EXPECT_FALSE (sameImage (unknown, drawButton (*style, button)));

    button.setButtonText ("Lock");
    button.setToggleState (true, juce::dontSendNotification);
    // The third argument draws the button highlighted. The toggled "Lock" button is then expected
    // to fill with its on colour contrasted by 0.1 and to draw its word in the on text colour.
    const auto lock = drawButton (*style, button, true);
    EXPECT_GT (countPixels (lock, { 5, 5, 30, 20 }, onText, 60), 10) << "the word, in the on text colour";
    EXPECT_PIXEL (lock, 20, 15, onColour.contrasting (0.1f)) << "own on colour, contrasted while highlighted";
}

TEST_F (ModStyles, FlatSwitchContrastsOnlyWhilePressed)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatButton> style;
    juce::TextButton button;
    colourButton (button, 60, 30, "Sync");

    EXPECT_PIXEL (drawButton (*style, button), 3, 15, offColour);

    // Hovering adds a frame but keeps the fill. Only the buttonDown state below changes the fill,
    // to the off colour contrasted by 0.2.
    const auto hovered = drawButton (*style, button, true);
    EXPECT_PIXEL (hovered, 3, 15, offColour) << "highlight alone keeps the colour";
    EXPECT_PIXEL (hovered, 30, 0, juce::Colours::black.interpolatedWith (onColour, 0.7f)) << "and gains a frame";

    button.setState (juce::Button::buttonDown);
    EXPECT_PIXEL (drawButton (*style, button), 3, 15, offColour.contrasting (0.2f));
    // The state is reset so that the following drawings are not taken in the pressed look.
    button.setState (juce::Button::buttonNormal);

    const auto sync = drawButton (*style, button);
    button.setButtonText ("Phi");
    EXPECT_FALSE (sameImage (sync, drawButton (*style, button)));
    // The top 3 rows are a tenth of the 30 px height. No text-coloured icon pixels may appear
    // there.
    EXPECT_EQ (countPixels (sync, { 0, 0, 60, 3 }, offText, 30), 0) << "the icon keeps a tenth of the height free";
    EXPECT_GT (countPixels (sync, { 20, 3, 20, 24 }, offText, 30), 20);
}

TEST_F (ModStyles, PushAndPresetButtonsFramesAndFills)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_FlatPushButton> push;
    juce::SharedResourcePointer<OrvMod2_CLAF_PresetButton> preset;
    juce::SharedResourcePointer<OrvMod2_CLAF_MenuButton> menu;
    juce::SharedResourcePointer<OrvMod2_CLAF_PowerButton> power;
    juce::TextButton button;
    colourButton (button, 40, 30, ">");

    // An idle push button draws only a frame in the on colour at 0.35 alpha. Highlighting raises
    // the frame to full alpha.
    const auto idle = drawButton (*push, button);
    EXPECT_EQ (idle.getPixelAt (5, 5).getAlpha(), 0) << "nothing but the frame";
    EXPECT_PIXEL (idle, 20, 0, onColour.withAlpha (0.35f));
    EXPECT_PIXEL (drawButton (*push, button, true), 20, 0, onColour);
    EXPECT_GT (countPixels (idle, { 2, 1, 36, 28 }, offText, 30), 20) << "arrow";

    // Holding the button down fills its inside with the on colour and switches the arrow to the on
    // text colour. The state is reset afterwards so the preset and menu drawings start idle.
    button.setState (juce::Button::buttonDown);
    const auto held = drawButton (*push, button);
    EXPECT_PIXEL (held, 5, 5, onColour);
    EXPECT_GT (countPixels (held, { 2, 1, 36, 28 }, onText, 30), 20);
    button.setState (juce::Button::buttonNormal);

    button.setButtonText ("Init");
    const auto presetIdle = drawButton (*preset, button);
    // The preset frame uses the off colour at 0.25 alpha, and the inside is filled only once the
    // toggle is on.
    EXPECT_PIXEL (presetIdle, 20, 0, offColour.withAlpha (0.25f));
    EXPECT_EQ (presetIdle.getPixelAt (20, 3).getAlpha(), 0) << "filled only while held or on";
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_PIXEL (drawButton (*preset, button), 20, 3, onColour);

    // The toggle is cleared before the menu style draws, because the menu checks expect the off
    // look.
    button.setToggleState (false, juce::dontSendNotification);
    const auto bars = drawButton (*menu, button);
    EXPECT_PIXEL (bars, 0, 0, offColour);
    EXPECT_EQ (countPixels (bars, { 0, 0, 40, 3 }, offText, 30), 0) << "bars keep a tenth of the height free";
    EXPECT_GT (countPixels (bars, { 0, 3, 40, 24 }, offText, 30), 50);

    // The power style is checked highlighted with the toggle still off, then toggled on. The
    // toggle is left on when the test ends.
    EXPECT_PIXEL (drawButton (*power, button, true), 0, 0, onColour);
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_GT (countPixels (drawButton (*power, button), button.getLocalBounds(), onText, 30), 50);
}

TEST_F (ModStyles, StepCellsAndRateModeSwitch)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_StepOnOffButton> onOff;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepLockButton> lock;
    juce::SharedResourcePointer<OrvMod2_CLAF_StepRateModeButton> rateMode;
    juce::TextButton button;
    // The text is set but the step cells do not depend on it. Only the toggle state changes their
    // look.
    colourButton (button, 30, 30, "ignored");

    // An off cell is tinted with the on colour at 0.15 alpha in the middle. Its corner keeps the
    // plain off colour because the cell is rounded.
    EXPECT_PIXEL (drawButton (*onOff, button), 15, 15, offColour.overlaidWith (onColour.withAlpha (0.15f)));
    EXPECT_PIXEL (drawButton (*onOff, button), 0, 0, offColour) << "rounded cell";
    EXPECT_GT (countPixels (drawButton (*lock, button), { 0, 0, 30, 30 },
                            offColour.overlaidWith (onColour.withAlpha (0.2f)), 2),
               100)
        << "faint open padlock";

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_PIXEL (drawButton (*onOff, button), 15, 15, onColour);
    EXPECT_GT (countPixels (drawButton (*lock, button), { 0, 0, 30, 30 }, onColour, 2), 100);

    juce::TextButton mode;
    // A button with no text and the toggle off counts as mode 1. Turning the toggle on moves the
    // fill to the right half, which is mode 2.
    colourButton (mode, 60, 20);
    const auto one = drawButton (*rateMode, mode);
    EXPECT_PIXEL (one, 15, 3, onColour) << "the left half is filled in mode 1";
    EXPECT_PIXEL (one, 59, 10, offColour.withAlpha (0.5f)) << "the right half outlined";
    EXPECT_GT (countPixels (one, { 0, 1, 30, 19 }, onText, 40), 5) << "\"1\" in the on text colour";
    EXPECT_GT (countPixels (one, { 30, 1, 30, 19 }, offText, 40), 5);

    {
        // The block scope ends the simulated hover before the toggle drawing below, so that
        // drawing is taken without the mouse over it.
        const ScopedMouseOver over (mode);
        EXPECT_PIXEL (drawButton (*rateMode, mode), 59, 10, onColour.withAlpha (0.5f)) << "outline lit under the mouse";
    }

    mode.setToggleState (true, juce::dontSendNotification);
    const auto two = drawButton (*rateMode, mode);
    EXPECT_PIXEL (two, 45, 3, onColour);
    EXPECT_GT (countPixels (two, { 30, 1, 30, 19 }, onText, 40), 5);

    mode.setSize (2, 20);
    // At 2 px wide, the switch leaves even its middle row fully transparent.
    EXPECT_EQ (drawButton (*rateMode, mode).getPixelAt (0, 10).getAlpha(), 0) << "too small to draw";
}

TEST_F (ModStyles, LabelsFramesPlateAndWaveIcon)
{
    juce::SharedResourcePointer<OrvMod2_CLAF_SectionLabel> section;
    juce::SharedResourcePointer<OrvMod2_CLAF_UnitLabel> unit;
    juce::SharedResourcePointer<OrvMod2_CLAF_WaveformLabel> waveform;
    juce::SharedResourcePointer<OrvMod2_CLAF_ParamLabel> param;
    juce::SharedResourcePointer<OrvMod2_CLAF_DescriptLabel> descript;
    juce::Label label;

    colourLabel (label, 100, 20, "Range");
    // The frame uses the label background brightened by 0.35, and the next check shows that a red
    // text colour does not change it.
    EXPECT_PIXEL (drawLabel (*section, label), 50, 0, background.brighter (0.35f));
    label.setColour (juce::Label::textColourId, juce::Colours::red);
    EXPECT_PIXEL (drawLabel (*section, label), 50, 0, background.brighter (0.35f)) << "whatever the text colour";

    label.setColour (juce::Label::textColourId, onColour);
    // With left justification the parameter text falls in the first 30 px and none of it reaches x
    // 70 to 99.
    label.setJustificationType (juce::Justification::centredLeft);
    EXPECT_GT (countPixels (drawLabel (*param, label), { 0, 0, 30, 20 }, onColour, 60), 10);
    EXPECT_EQ (countPixels (drawLabel (*param, label), { 70, 0, 30, 20 }, onColour, 60), 0);
    const auto small = drawLabel (*descript, label);
    // The description style uses a smaller font, so the top 4 rows of the 20 px label stay free of
    // text.
    EXPECT_EQ (countPixels (small, { 0, 0, 100, 4 }, onColour, 60), 0) << "a little over half the height";

    colourLabel (label, 80, 20, "MOD1");
    // With a black background, the unit plate fills in the on colour. The corner pixel at (0,19)
    // stays black where the plate is rounded off, and the text is drawn black on the plate.
    label.setColour (juce::Label::backgroundColourId, juce::Colours::black);
    const auto plate = drawLabel (*unit, label);
    EXPECT_PIXEL (plate, 0, 19, juce::Colours::black) << "rounded-off corner";
    EXPECT_PIXEL (plate, 79, 19, onColour);
    EXPECT_PIXEL (plate, 1, 1, onColour);
    EXPECT_GT (countPixels (plate, { 4, 0, 76, 19 }, juce::Colours::black, 30), 20) << "black text";

    colourLabel (label, 60, 30, "no such wave");
    const auto unknown = drawLabel (*waveform, label);
    label.setText ("Sin", juce::dontSendNotification);
    // An unknown text draws the same picture as "Sin", as the wave buttons do.
    EXPECT_TRUE (sameImage (unknown, drawLabel (*waveform, label)));
    EXPECT_PIXEL (unknown, 30, 0, juce::Colour (0xff3c3c3c));
    EXPECT_FLOAT_EQ (OrvMod2_CLAF_WaveformLabel::strokeFor (3), 1.0f) << "a label 5 px high";
    EXPECT_FLOAT_EQ (OrvMod2_CLAF_WaveformLabel::strokeFor (20), 2.4f);
}
