/*
 * Tests three things: the pure layout rules in ButtonRules, the icon paths in ButtonIcons, and how
 * each button look-and-feel paints a TextButton or ToggleButton. The rule and icon tests call
 * static functions directly and compare rectangles, numbers and hit tests. The style tests get
 * each look-and-feel through a juce::SharedResourcePointer, give the button the four colours below
 * with colourButton, and render it with drawButton. A third argument of true is passed where the
 * highlighted look is checked. Toggle state, button state, enabled state, size and text change
 * between draws of the same button, so each step depends on what the earlier steps left behind.
 */
#include "lookandfeel/ButtonIcons.h"
#include "lookandfeel/ButtonRules.h"
#include "lookandfeel/OrvCLAF_CellButtons.h"
#include "lookandfeel/OrvCLAF_FramedButtons.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"
#include "lookandfeel/OrvCLAF_OwnButtons.h"
#include "support/MouseOver.h"
#include "support/ButtonCanvas.h"

namespace
{
// Four clearly different colours for face, on fill, off text and on text, so every probed pixel
// shows which role painted it.
const auto face = juce::Colour (0xff202020);
const auto onColour = juce::Colour (0xff2d90f5);
const auto offText = juce::Colour (0xffc0c0c0);
const auto onText = juce::Colour (0xffffff00);

// Sizes the button, sets its text (empty by default) and gives it the four colours above.
void colourButton (juce::Button& button, int width, int height, const juce::String& text = {})
{
    button.setSize (width, height);
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, face);
    button.setColour (juce::TextButton::buttonOnColourId, onColour);
    button.setColour (juce::TextButton::textColourOffId, offText);
    button.setColour (juce::TextButton::textColourOnId, onText);
}

// The bounds of the pixels close to the colour.
juce::Rectangle<int> inkBounds (const juce::Image& image, juce::Colour colour, int tolerance = 60)
{
    // Each pixel within `tolerance` of the colour is added as its own 1 × 1 rectangle, and the
    // union's bounds are returned. When nothing matches, the list is empty and so are the bounds.
    juce::RectangleList<int> ink;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (nearColour (image.getPixelAt (x, y), colour, tolerance))
                ink.addWithoutMerging ({ x, y, 1, 1 });

    return ink.getBounds();
}

void expectNear (juce::Rectangle<float> actual, juce::Rectangle<float> expected, float tolerance)
{
    // The tolerance applies to x, y, width and height separately, so a rectangle passes only if
    // all four are close.
    EXPECT_NEAR (actual.getX(), expected.getX(), tolerance);
    EXPECT_NEAR (actual.getY(), expected.getY(), tolerance);
    EXPECT_NEAR (actual.getWidth(), expected.getWidth(), tolerance);
    EXPECT_NEAR (actual.getHeight(), expected.getHeight(), tolerance);
}
} // namespace

TEST (ButtonRules, TextHeightsByButtonText)
{
    // Expected text heights for the two framed styles. Matching is on the exact text: lowercase
    // "midi thru", "R3" and the empty string fall back to the defaults 0.99 and 0.82. "Midi Thru"
    // and "><1" are special in only one of the two columns.
    const std::tuple<const char*, float, float> cases[] = {
        { "Mouse Wheel > Slider Control", 0.78f, 0.82f },
        { "R1", 0.72f, 0.72f },
        { "R2", 0.72f, 0.72f },
        { "Midi Thru", 0.7f, 0.82f },
        { "><1", 0.99f, 0.67f },
        { "><2", 0.99f, 0.67f },
        { "R3", 0.99f, 0.82f },
        { "midi thru", 0.99f, 0.82f },
        { "", 0.99f, 0.82f },
    };

    for (const auto& [text, seqDir, seqDir2] : cases)
    {
        EXPECT_EQ (ButtonRules::seqDirTextHeight (text), seqDir) << text;
        EXPECT_EQ (ButtonRules::seqDir2TextHeight (text), seqDir2) << text;
    }
}

TEST (ButtonRules, IconAreasAndPlacements)
{
    // For a 60 by 40 area the chevron sits inset by 5 across and 9 down. A 3 by 3 area comes back
    // whole. A 10 by 100 area yields a width of zero instead of a negative one.
    EXPECT_EQ (ButtonRules::chevronArea ({ 0, 0, 60, 40 }), juce::Rectangle<int> (5, 9, 50, 22));
    EXPECT_EQ (ButtonRules::chevronArea ({ 0, 0, 3, 3 }), juce::Rectangle<int> (0, 0, 3, 3));
    EXPECT_EQ (ButtonRules::chevronArea ({ 0, 0, 10, 100 }), juce::Rectangle<int> (13, 23, 0, 54));
    // Worked example: factor × height is trimmed from the top and the bottom, dropping the
    // fraction. 30 × 0.25 = 7.5 gives y 7 and height 16; 30 × 0.15 = 4.5 gives y 4 and height 22.
    EXPECT_EQ (ButtonRules::menuBarIconArea ({ 0, 0, 60, 30 }, 0.25f), juce::Rectangle<int> (0, 7, 60, 16));
    EXPECT_EQ (ButtonRules::menuBarIconArea ({ 0, 0, 60, 30 }, 0.15f), juce::Rectangle<int> (0, 4, 60, 22));

    // Any nonzero number jumps forward, negative ones included; zero, non-numbers and empty text
    // do not.
    const std::pair<const char*, bool> pages[] = { { "3", true },  { "1", true },  { "-2", true },
                                                   { "0", false }, { "x", false }, { "", false } };

    for (const auto& [text, forward] : pages)
        EXPECT_EQ (ButtonRules::pageJumpsForward (text), forward) << text;

    // The frame is inset 1 px on each side, and the circle is centred with a diameter of 0.64 of
    // the frame's height: 0.64 × 28 = 17.92, so the radius is 8.96 about (20, 15).
    const auto rec = ButtonRules::recGeometry ({ 0, 0, 40, 30 });
    EXPECT_EQ (rec.frame, juce::Rectangle<float> (1.0f, 1.0f, 38.0f, 28.0f));
    expectNear (rec.circle, { 20.0f - 8.96f, 15.0f - 8.96f, 17.92f, 17.92f }, 1.0e-4f);

    // A height of up to 2 leaves no frame height after the 1 px insets, and the circle shrinks to
    // nothing with it.
    for (auto height : { 0, 1, 2 })
    {
        const auto flat = ButtonRules::recGeometry ({ 0, 0, 40, height });
        EXPECT_EQ (flat.frame.getHeight(), 0.0f);
        EXPECT_EQ (flat.circle.getWidth(), 0.0f);
    }

    // For a 20 px high button the font is 14 (0.7 × 20) and the box 15.4 (0.77 × 20), centred
    // vertically at (20 − 15.4) / 2 = 2.3. The text runs from x 25 to 196, stopping 4 px short of
    // the right edge.
    const auto tick = ButtonRules::tickLayout (200, 20);
    EXPECT_FLOAT_EQ (tick.fontHeight, 14.0f);
    expectNear (tick.box, { 4.0f, 2.3f, 15.4f, 15.4f }, 1.0e-4f);
    EXPECT_EQ (tick.text, juce::Rectangle<int> (25, 0, 171, 20));
    EXPECT_EQ (ButtonRules::tickLayout (20, 20).text.getWidth(), 0) << "the text's left edge never passes its right";
}

TEST (ButtonIcons, ShapesFillTheirDesignBoxes)
{
    // Each icon's bounds are in its own design units. The tolerance is 2% of the box height, so
    // the check is about the shape's extent, not exact coordinates.
    const std::pair<const juce::Path*, juce::Rectangle<float>> cases[] = {
        { &ButtonIcons::leftChevron(), { 0.0f, 0.0f, 749.0f, 1102.0f } },
        { &ButtonIcons::rightChevron(), { 0.0f, 0.0f, 749.0f, 1102.0f } },
        { &ButtonIcons::menuBarBack(), { 0.0f, 0.0f, 9.83f, 14.0f } },
        { &ButtonIcons::undoArrow(), { 0.0f, 0.0f, 8.0f, 6.0f } },
        { &ButtonIcons::redoArrow(), { 0.0f, 0.0f, 8.0f, 6.0f } },
        { &ButtonIcons::menuBars(), { 0.0f, 0.0f, 700.0f, 500.0f } },
        { &ButtonIcons::skipForward(), { 0.0f, 25.0f, 512.0f, 462.0f } },
        { &ButtonIcons::skipBack(), { 0.0f, 25.0f, 512.0f, 462.0f } },
        { &ButtonIcons::padlockClosed(), { 0.0f, 0.0f, 700.0f, 850.0f } },
        { &ButtonIcons::padlockOpen(), { 0.0f, 0.0f, 700.0f, 900.0f } },
        { &ButtonIcons::powerSymbol(), { 13.0f, 0.0f, 486.0f, 511.6f } },
        { &ButtonIcons::tick(), { 0.0f, 35.49f, 512.0f, 441.02f } },
    };

    for (const auto& [path, box] : cases)
        expectNear (path->getBounds(), box, 0.02f * box.getHeight());
}

TEST (ButtonIcons, ShapesHaveTheirOpeningsAndHeads)
{
    // Hit tests at design-unit points check that holes, heads and legs sit on the expected side,
    // which the bounds alone cannot show.
    EXPECT_TRUE (ButtonIcons::undoArrow().contains (2.0f, 5.5f)) << "undo head on the left";
    EXPECT_FALSE (ButtonIcons::undoArrow().contains (6.0f, 5.5f));
    EXPECT_TRUE (ButtonIcons::redoArrow().contains (6.0f, 5.5f)) << "redo head on the right";
    EXPECT_FALSE (ButtonIcons::undoArrow().contains (5.5f, 3.0f)) << "inside the arch";

    EXPECT_FALSE (ButtonIcons::padlockClosed().contains (350.0f, 150.0f)) << "shackle opening";
    EXPECT_TRUE (ButtonIcons::padlockClosed().contains (200.0f, 280.0f)) << "left leg reaches the body";
    EXPECT_FALSE (ButtonIcons::padlockOpen().contains (200.0f, 300.0f)) << "left leg lifted off the body";
    EXPECT_TRUE (ButtonIcons::padlockOpen().contains (500.0f, 300.0f)) << "right leg joins the body";

    EXPECT_TRUE (ButtonIcons::powerSymbol().contains (256.0f, 100.0f)) << "bar";
    EXPECT_TRUE (ButtonIcons::powerSymbol().contains (256.0f, 490.0f)) << "ring";
    EXPECT_FALSE (ButtonIcons::powerSymbol().contains (180.0f, 40.0f)) << "gap at the top";
    EXPECT_FALSE (ButtonIcons::powerSymbol().contains (256.0f, 400.0f)) << "inside the ring";

    EXPECT_FALSE (ButtonIcons::leftChevron().contains (700.0f, 551.0f)) << "notch of the chevron";
    EXPECT_TRUE (ButtonIcons::leftChevron().contains (100.0f, 551.0f));
}

using ButtonStyles = StyleTest;

TEST_F (ButtonStyles, FramedFamilyFrameGreysAndSquareJoinedCorners)
{
    // Each pointer shares one instance of its style with any other live pointer of the same type.
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> seqDir;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton2> seqDir2;
    juce::SharedResourcePointer<OrvCLAF_PresetButton> preset;
    juce::SharedResourcePointer<OrvCLAF_MidiMapButton> midiMap;

    // Each framed style has its own frame grey; all four run through the same checks.
    const std::pair<juce::LookAndFeel*, juce::uint32> cases[] = { { &seqDir.get(), 0xff505050 },
                                                                  { &seqDir2.get(), 0xff606060 },
                                                                  { &preset.get(), 0xff454545 },
                                                                  { &midiMap.get(), 0xff787878 } };

    for (const auto& [style, grey] : cases)
    {
        juce::TextButton button;
        colourButton (button, 60, 30);

        // On its own, the frame covers the edge midpoints while the corners stay face.
        const auto alone = drawButton (*style, button);
        EXPECT_PIXEL (alone, 30, 0, juce::Colour (grey));
        EXPECT_PIXEL (alone, 0, 15, juce::Colour (grey));
        EXPECT_PIXEL (alone, 30, 15, face);
        EXPECT_PIXEL (alone, 0, 0, face) << "rounded corner";
        EXPECT_PIXEL (alone, 59, 29, face) << "rounded corner";

        // Joining on the right squares off both right corners and leaves the left ones rounded.
        button.setConnectedEdges (juce::Button::ConnectedOnRight);
        const auto joined = drawButton (*style, button);
        EXPECT_PIXEL (joined, 59, 0, juce::Colour (grey)) << "square where joined";
        EXPECT_PIXEL (joined, 59, 29, juce::Colour (grey));
        EXPECT_PIXEL (joined, 0, 0, face);

        // At 1 px wide or 1 px high every pixel is face, so no frame is drawn when there is no
        // room for one.
        button.setSize (1, 30);
        EXPECT_EQ (countPixels (drawButton (*style, button), { 0, 0, 1, 30 }, face, 0), 30) << "face only";
        button.setSize (60, 1);
        EXPECT_EQ (countPixels (drawButton (*style, button), { 0, 0, 60, 1 }, face, 0), 60) << "face only";
    }
}

TEST_F (ButtonStyles, FramedFamilyFillsWhileOnOrPressedAndFramesWhileHighlighted)
{
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> seqDir;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton2> seqDir2;
    juce::TextButton button;
    colourButton (button, 60, 30);

    // When toggled on, both styles fill the centre with the on colour.
    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_PIXEL (drawButton (*seqDir, button), 30, 15, onColour);
    EXPECT_PIXEL (drawButton (*seqDir2, button), 30, 15, onColour);

    button.setToggleState (false, juce::dontSendNotification);
    // Pressed but not toggled, the first style fills as well.
    button.setState (juce::Button::buttonDown);
    EXPECT_PIXEL (drawButton (*seqDir, button), 30, 15, onColour);
    EXPECT_PIXEL (drawButton (*seqDir2, button), 30, 15, face) << "the chainer's buttons fill only while on";

    button.setState (juce::Button::buttonNormal);
    // The highlighted normal state puts the on colour on the frame and leaves the centre face.
    const auto highlighted = drawButton (*seqDir, button, true);
    EXPECT_PIXEL (highlighted, 30, 0, onColour);
    EXPECT_PIXEL (highlighted, 30, 15, face);
}

TEST_F (ButtonStyles, FramedTextHeightFollowsTheText)
{
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> style;
    juce::TextButton button;
    colourButton (button, 1000, 50);
    const auto white = juce::Colours::white;
    // White text lets inkBounds with its wide tolerance find only the glyphs on the dark face.
    button.setColour (juce::TextButton::textColourOffId, white);

    // The same glyphs in another order get the general height, so the ink heights compare the font heights.
    const std::tuple<const char*, const char*, float> cases[] = {
        { "R1", "1R", 0.72f / 0.99f },
        { "Midi Thru", "Thru Midi", 0.7f / 0.99f },
        { "Mouse Wheel > Slider Control", "Slider Control > Mouse Wheel", 0.78f / 0.99f },
    };

    for (const auto& [special, plain, ratio] : cases)
    {
        // Worked example: "R1" is drawn at 0.72 and "1R" at the default 0.99, so their ink heights
        // should stand near 0.72 / 0.99 ≈ 0.727, within 0.05.
        button.setButtonText (special);
        const auto small = inkBounds (drawButton (*style, button), white, 100).getHeight();
        button.setButtonText (plain);
        const auto large = inkBounds (drawButton (*style, button), white, 100).getHeight();
        EXPECT_NEAR (static_cast<float> (small) / static_cast<float> (large), ratio, 0.05f) << special;
    }
}

TEST_F (ButtonStyles, ChevronsAreDrawnAsShapesInTheirArea)
{
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> style;
    juce::TextButton button;
    colourButton (button, 60, 40, "<");

    // 749 by 1102 fitted into (5, 9, 50, 22): 22 high and about 15 wide, centred.
    const auto left = drawButton (*style, button);
    // A tolerance of 20 around the off text colour separates the chevron's ink from the face.
    const auto ink = inkBounds (left, offText, 20);
    EXPECT_NEAR (ink.getY(), 9, 1);
    EXPECT_NEAR (ink.getBottom(), 31, 1);
    // 22 × 749 / 1102 ≈ 14.95, which rounds to the expected width of 15.
    EXPECT_NEAR (ink.getWidth(), 15, 1);
    EXPECT_NEAR (ink.getCentreX(), 30, 1);
    // The point at column 24 and the notch at column 36 show the left chevron opening to the
    // right; for ">" the two columns swap.
    EXPECT_PIXEL (left, 24, 20, offText) << "the point";
    EXPECT_PIXEL (left, 36, 20, face) << "the notch";

    button.setButtonText (">");
    const auto right = drawButton (*style, button);
    EXPECT_PIXEL (right, 35, 20, offText);
    EXPECT_PIXEL (right, 24, 20, face);
}

TEST_F (ButtonStyles, MenuBarIconsAndTheirTextColours)
{
    juce::SharedResourcePointer<OrvCLAF_PresetButton> style;
    juce::TextButton button;
    colourButton (button, 60, 40, "Menu");

    // Three bars 700 by 100 in 28 by 20 pixels from row 10.
    const auto menu = drawButton (*style, button);
    // At a scale of 20 / 500, each 100-unit bar and each gap is 4 px tall from row 10. Rows 12, 20
    // and 28 therefore fall on the three bars and row 16 falls in the first gap.
    EXPECT_PIXEL (menu, 30, 12, offText);
    EXPECT_PIXEL (menu, 30, 16, face);
    EXPECT_PIXEL (menu, 30, 20, offText);
    EXPECT_PIXEL (menu, 30, 28, offText);
    EXPECT_EQ (inkBounds (menu, offText, 20).getHeight(), 20);

    button.setState (juce::Button::buttonDown);
    EXPECT_PIXEL (drawButton (*style, button), 30, 12, onText) << "on text colour while pressed";
    button.setState (juce::Button::buttonNormal);

    // The arrows' heads sit low on their own sides.
    auto headSide = [&] (const char* text)
    {
        button.setButtonText (text);
        const auto image = drawButton (*style, button);
        return countPixels (image, { 0, 26, 30, 8 }, offText, 60) - countPixels (image, { 30, 26, 30, 8 }, offText, 60);
    };

    EXPECT_GT (headSide ("Undo"), 5);
    EXPECT_LT (headSide ("Redo"), -5);

    button.setButtonText ("Save");
    // Text other than the icon names is drawn as ordinary text in the off text colour.
    EXPECT_GT (countPixels (drawButton (*style, button), { 0, 0, 60, 40 }, offText, 20), 20) << "other texts as text";
}

TEST_F (ButtonStyles, PressedRandomiseButtonIsInverted)
{
    juce::SharedResourcePointer<OrvCLAF_RcButton> style;
    juce::TextButton button;
    colourButton (button, 40, 30, "R");

    // The normal look has a face background, a grey frame at the top centre and the text in the
    // middle columns.
    const auto normal = drawButton (*style, button);
    EXPECT_PIXEL (normal, 3, 15, face);
    EXPECT_PIXEL (normal, 20, 0, juce::Colour (0xff505050));
    EXPECT_GT (countPixels (normal, { 10, 0, 20, 30 }, offText, 20), 10);

    button.setState (juce::Button::buttonDown);
    const auto pressed = drawButton (*style, button);
    // Pressing swaps the roles: the background turns to the off text colour and the text to the
    // face colour.
    EXPECT_PIXEL (pressed, 3, 15, offText);
    EXPECT_GT (countPixels (pressed, { 10, 0, 20, 30 }, face, 20), 10) << "text in the face colour";

    button.setState (juce::Button::buttonNormal);
    // Back in the normal state, highlighting draws the frame in the off text colour rather than
    // the grey.
    EXPECT_PIXEL (drawButton (*style, button, true), 20, 0, offText) << "highlight frame in the off text colour";
}

TEST_F (ButtonStyles, PageButtonJumpsForwardForANonZeroNumber)
{
    juce::SharedResourcePointer<OrvCLAF_PageButton> style;
    juce::TextButton button;
    colourButton (button, 40, 40, "3");

    // Near the top the bar is wide and the triangle's corner narrow: the bar's side has more ink.
    auto barOnTheRight = [&]
    {
        const auto image = drawButton (*style, button);
        return countPixels (image, { 20, 6, 20, 4 }, offText, 60) > countPixels (image, { 0, 6, 20, 4 }, offText, 60);
    };

    // "3" and "1" put the bar on the right. "0" and non-numeric text give the opposite icon.
    EXPECT_TRUE (barOnTheRight());
    button.setButtonText ("1");
    EXPECT_TRUE (barOnTheRight());
    button.setButtonText ("0");
    EXPECT_FALSE (barOnTheRight());
    button.setButtonText ("no number");
    EXPECT_FALSE (barOnTheRight());
}

TEST_F (ButtonStyles, ForegroundBrightensOnlyUnderTheMouse)
{
    juce::SharedResourcePointer<OrvCLAF_RcButton> rc;
    juce::SharedResourcePointer<OrvCLAF_SeqDirButton> seqDir;
    juce::TextButton button;
    colourButton (button, 60, 40, "R");
    const auto grey = juce::Colour (0xff606060);
    button.setColour (juce::TextButton::textColourOffId, grey);

    for (auto* style : { static_cast<juce::LookAndFeel*> (&rc.get()), static_cast<juce::LookAndFeel*> (&seqDir.get()) })
    {
        // With no mouse over, no pixel in the text area comes within 2 of the brightened grey.
        EXPECT_EQ (countPixels (drawButton (*style, button), { 10, 5, 40, 30 }, grey.brighter (0.3f), 2), 0);

        // While `over` is alive the button must report the mouse over it, which the assertion
        // checks before counting; `over` is destroyed at the end of each iteration.
        const ScopedMouseOver over (button);
        ASSERT_TRUE (button.isMouseOver());
        EXPECT_GT (countPixels (drawButton (*style, button), { 10, 5, 40, 30 }, grey.brighter (0.3f), 2), 10);
    }
}

TEST_F (ButtonStyles, CellsFillOutlineAndShowTheirIcons)
{
    juce::SharedResourcePointer<OrvCLAF_StepOnOffButton> onOff;
    juce::SharedResourcePointer<OrvCLAF_StepTieButton> tie;
    juce::SharedResourcePointer<OrvCLAF_StepLockButton> stepLock;
    juce::SharedResourcePointer<OrvCLAF_LockButton> lock;
    juce::SharedResourcePointer<OrvCLAF_PowerButton> power;
    juce::TextButton button;
    colourButton (button, 30, 30, "T");

    // All 900 pixels are face: the on/off cell draws no text even though the button's text is "T".
    EXPECT_EQ (countPixels (drawButton (*onOff, button), { 0, 0, 30, 30 }, face, 0), 900) << "no text";
    // Highlighting outlines the on/off cell in a brighter on colour.
    EXPECT_PIXEL (drawButton (*onOff, button, true), 0, 0, onColour.brighter (0.5f));
    // The tie cell's left column shows a darker on colour normally and a brighter one when
    // highlighted.
    EXPECT_PIXEL (drawButton (*tie, button), 0, 15, onColour.darker (0.7f));
    EXPECT_PIXEL (drawButton (*tie, button, true), 0, 15, onColour.brighter (0.5f));
    // The power cell's highlight uses the plain on colour, and with no highlight the corner stays
    // face.
    EXPECT_PIXEL (drawButton (*power, button, true), 0, 0, onColour) << "not brightened";
    EXPECT_PIXEL (drawButton (*power, button), 0, 0, face);

    const auto openLock = drawButton (*stepLock, button);
    // Both lock styles paint identical images while off.
    EXPECT_TRUE (sameImage (openLock, drawButton (*lock, button)));

    button.setToggleState (true, juce::dontSendNotification);
    EXPECT_PIXEL (drawButton (*onOff, button), 15, 15, onColour);
    EXPECT_PIXEL (drawButton (*tie, button), 0, 15, onColour);
    EXPECT_GT (countPixels (drawButton (*tie, button), { 1, 1, 28, 28 }, onText, 40), 10);

    const auto closedLock = drawButton (*stepLock, button);
    EXPECT_FALSE (sameImage (openLock, closedLock));
    // Once toggled on, the closed lock's lower third is in the on text colour, while the open lock
    // drawn earlier used the off text colour there.
    EXPECT_GT (countPixels (closedLock, { 0, 20, 30, 10 }, onText, 10), 100) << "body in the on text colour";
    EXPECT_GT (countPixels (openLock, { 0, 20, 30, 10 }, offText, 10), 100);
    EXPECT_GT (countPixels (drawButton (*power, button), { 0, 0, 30, 30 }, onText, 10), 100);
}

TEST_F (ButtonStyles, CustomScaleKeyFlatAndRecordButtons)
{
    juce::SharedResourcePointer<OrvCLAF_CustomScaleButton> key;
    juce::SharedResourcePointer<OrvCLAF_FlatButton> flat;
    juce::SharedResourcePointer<OrvCLAF_RecButton> rec;
    juce::TextButton button;
    colourButton (button, 40, 40, "x");

    const auto keyOff = drawButton (*key, button);
    EXPECT_PIXEL (keyOff, 20, 20, face);
    // Column 1 shows the key's rim in a darker on colour, and the corner pixel is transparent.
    EXPECT_PIXEL (keyOff, 1, 20, onColour.darker (0.8f)) << "rim";
    EXPECT_EQ (keyOff.getPixelAt (0, 0).getAlpha(), 0) << "nothing outside the rounded key";
    // The outer column is half rim; the highlight's 1.5 px stroke covers it whole.
    EXPECT_PIXEL (drawButton (*key, button, true), 0, 20,
                  onColour.darker (0.8f).withAlpha (0.5f).overlaidWith (onColour.brighter (0.3f).withAlpha (0.8f)));

    EXPECT_PIXEL (drawButton (*flat, button), 1, 1, face);
    // The flat button's highlight darkens the face by 0.3; pressing it later fills it with the on
    // colour.
    EXPECT_PIXEL (drawButton (*flat, button, true), 1, 1, face.darker (0.3f));

    const auto recOff = drawButton (*rec, button);
    EXPECT_PIXEL (recOff, 20, 20, face) << "the circle is only stroked while not armed";
    // The 50% blend shows that column 1 is only half covered by the frame.
    EXPECT_PIXEL (recOff, 1, 20, face.interpolatedWith (offText, 0.5f)) << "frame on the pixel edge";

    button.setToggleState (true, juce::dontSendNotification);
    // When toggled on, the key's centre turns to a brighter on colour.
    EXPECT_PIXEL (drawButton (*key, button), 20, 20, onColour.brighter (0.2f));
    // Worked example: the frame is (1, 1, 38, 38), so the filled circle is 0.64 × 38 = 24.32
    // across, with radius 12.16 about (20, 20), and starts at y 7.84. Row 9 is inside it and row 6
    // outside.
    EXPECT_PIXEL (drawButton (*rec, button), 20, 20, onText);
    EXPECT_PIXEL (drawButton (*rec, button), 20, 9, onText);
    EXPECT_PIXEL (drawButton (*rec, button), 20, 6, face) << "the circle is 0.64 of the frame across";

    button.setState (juce::Button::buttonDown);
    EXPECT_PIXEL (drawButton (*flat, button), 1, 1, onColour);

    // At 2 px high the 1 px insets leave nothing, so all 80 pixels stay face.
    button.setSize (40, 2);
    EXPECT_EQ (countPixels (drawButton (*rec, button), { 0, 0, 40, 2 }, face, 0), 80) << "no circle, no frame";
}

TEST_F (ButtonStyles, TickToggleBoxAndDisabledText)
{
    juce::SharedResourcePointer<OrvCLAF_TickButton> style;
    juce::ToggleButton button ("Auto Scroll");
    button.setSize (200, 20);
    const auto frame = juce::Colour (0xff00ff00), tickColour = juce::Colour (0xffff00ff);
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::black);
    button.setColour (juce::ToggleButton::textColourId, juce::Colours::white);
    button.setColour (juce::ToggleButton::tickDisabledColourId, frame);
    button.setColour (juce::ToggleButton::tickColourId, tickColour);

    auto draw = [&]
    { return paintInto (200, 20, [&] (juce::Graphics& g) { style->drawToggleButton (g, button, false, false); }); };

    // Box (4, 2.3, 15.4, 15.4): its left edge on the line between columns 3 and 4, the text from x 25.
    const auto edge = juce::Colours::black.interpolatedWith (frame, 0.5f);
    const auto off = draw();
    // The frame colour here is tickDisabledColourId, and each of columns 3 and 4 gets half of the
    // box's edge, hence the half blend of black and frame. With the button off, no tick colour
    // appears inside the box and no text appears in the gap x 20..24.
    EXPECT_GT (countPixels (off, { 3, 5, 2, 10 }, edge, 20), 15);
    EXPECT_EQ (countPixels (off, { 7, 5, 10, 10 }, tickColour, 100), 0);
    EXPECT_EQ (countPixels (off, { 20, 0, 5, 20 }, juce::Colours::white, 150), 0);

    // Returns the highest red channel over x 25..195, the text span tickLayout gives for a 200 px
    // width. White text drives it above 0xf0.
    auto brightest = [] (const juce::Image& image)
    {
        auto level = 0;

        for (int y = 0; y < 20; ++y)
            for (int x = 25; x < 196; ++x)
                level = std::max (level, static_cast<int> (image.getPixelAt (x, y).getRed()));

        return level;
    };

    EXPECT_GT (brightest (off), 0xf0);

    // Toggled on and disabled, the frame keeps the tick-disabled colour, a tick appears, and the
    // brightest text drops to about 0x80.
    button.setToggleState (true, juce::dontSendNotification);
    button.setEnabled (false);
    const auto disabled = draw();
    EXPECT_GT (countPixels (disabled, { 3, 5, 2, 10 }, edge, 20), 15) << "tick-disabled colour while enabled or not";
    EXPECT_GT (countPixels (disabled, { 7, 5, 10, 10 }, tickColour, 100), 5);
    EXPECT_NEAR (brightest (disabled), 0x80, 3) << "half opacity";
}
