/*
 * Tests the message overlay an editor shows: its layout maths against fixed cases, the cut of long
 * text to ten lines, its painting, and how a click hides it. The click tests build mouse events by
 * hand with clickAt and call mouseDown directly, so no real mouse or event loop is involved.
 * messageWindowsIn counts the overlays among an editor's direct children, which shows that a new
 * message reuses the one window.
 */
#include "EditorTestHub.h"
#include "lookandfeel/OrvCLAF_Base.h"
#include "support/StyleCanvas.h"

namespace
{
// Builds a left-button press on the component with the down position and time equal to the
// event's, a click count of one and no drag, so the window sees an ordinary single click.
juce::MouseEvent clickAt (juce::Component& component, juce::Point<float> position)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             juce::ModifierKeys::leftButtonModifier,
             1.0f,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             position,
             now,
             1,
             false };
}

int messageWindowsIn (juce::Component& editor)
{
    auto count = 0;

    // Only direct children are checked, so a window nested deeper is not counted.
    for (auto* child : editor.getChildren())
        if (dynamic_cast<OrvMessageWindow*> (child) != nullptr)
            ++count;

    return count;
}
} // namespace

TEST (MessageWindowLayout, PanelAndTextAreaFollowTheHeight)
{
    struct Case
    {
        juce::Rectangle<int> bounds, panel, text;
        float pointHeight;
    };

    // The first two cases differ only in width: the inset stays 211 and the panel height 183,
    // while the panel width is 960 − 2·211 = 538 or 1440 − 2·211 = 1018, so the inset follows the
    // height alone. At 100 × 400 the insets of 140 on both sides exceed the width, and the
    // expected width is 0 rather than negative. Zero bounds give an all-zero layout.
    const Case cases[] = {
        { { 0, 0, 960, 605 }, { 211, 211, 538, 183 }, { 238, 238, 484, 117 }, 18.72f },
        { { 0, 0, 1440, 605 }, { 211, 211, 1018, 183 }, { 238, 238, 964, 117 }, 18.72f },
        { { 0, 0, 1920, 1210 }, { 423, 423, 1074, 364 }, { 477, 477, 966, 231 }, 36.96f },
        { { 0, 0, 100, 400 }, { 140, 140, 0, 120 }, { 158, 158, 0, 76 }, 12.16f },
        { { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, { 0, 0, 0, 0 }, 0.0f },
    };

    for (const auto& c : cases)
    {
        // layoutFor is static, so the layout is checked without building a window.
        const auto layout = OrvMessageWindow::layoutFor (c.bounds);
        EXPECT_EQ (layout.panel, c.panel) << c.bounds.toString();
        EXPECT_EQ (layout.text, c.text) << c.bounds.toString();
        EXPECT_NEAR (layout.fontPointHeight, c.pointHeight, 1.0e-4f) << c.bounds.toString();
    }
}

TEST (MessageWindowText, IsCutToTenLines)
{
    juce::StringArray lines;

    for (int i = 1; i <= 14; ++i)
        lines.add ("Line " + juce::String (i));

    // Fourteen lines go in and only the first ten come back, still joined by newlines.
    EXPECT_EQ (OrvMessageWindow::firstLines (lines.joinIntoString ("\n")),
               juce::StringArray (lines.begin(), 10).joinIntoString ("\n"));
    // A single line with no newline passes through unchanged.
    EXPECT_EQ (OrvMessageWindow::firstLines ("Preset folder not found."), "Preset folder not found.");
}

using MessageWindow = StyleTest;

TEST_F (MessageWindow, PaintsABlackLayerWithTheThemePanelAndTheTextInside)
{
    EditorTestHub editor (960, 605);
    editor.showMessage ("Preset folder not found.");
    ASSERT_NE (editor.message, nullptr);
    // The overlay covers the whole editor, so it hides every other control.
    EXPECT_EQ (editor.message->getBounds(), editor.getLocalBounds());

    const auto image = snapshot (*editor.message);
    EXPECT_PIXEL (image, 100, 100, juce::Colour (0xff000000));
    // For the 960 × 605 case the panel spans x 211 to 748 and y 211 to 393. These two points lie
    // just inside its top-left and bottom-right corners and carry theme colour 15.
    EXPECT_PIXEL (image, 215, 215, juce::Colour (0xff1d4443));
    EXPECT_PIXEL (image, 745, 390, juce::Colour (0xff1d4443));
    // x 750 lies past the panel's right edge, so it shows the black layer.
    EXPECT_PIXEL (image, 750, 300, juce::Colour (0xff000000));
    // Theme colour 16 is the text colour; more than 100 pixels close to it inside the text area
    // show that text was drawn.
    EXPECT_GT (countPixels (image, { 238, 238, 484, 117 }, juce::Colour (0xffefe1cd), 40), 100);

    juce::StringArray many;

    for (int i = 0; i < 30; ++i)
        many.add ("Line " + juce::String (i));

    editor.showMessage (many.joinIntoString ("\n"));
    const auto crowded = snapshot (*editor.message);
    // Thirty lines would overflow the text area, yet rows 394 to 604 must stay fully black across
    // the whole width.
    EXPECT_EQ (countPixels (crowded, { 0, 394, 960, 211 }, juce::Colour (0xff000000), 0), 960 * 211)
        << "nothing drawn below the panel";
}

TEST_F (MessageWindow, AnyClickClosesItAndTheNextMessageReplacesIt)
{
    EditorTestHub editor (960, 605);
    juce::Component other;
    editor.addAndMakeVisible (other);

    // One click inside the panel and one on the black layer; both must close the window.
    for (const auto position : { juce::Point<float> (400.0f, 300.0f), juce::Point<float> (10.0f, 10.0f) })
    {
        editor.showMessage ("About");
        auto* window = editor.message.get();
        EXPECT_TRUE (window->isVisible());
        // A shown window is the last child, so it is painted above the other children.
        EXPECT_EQ (editor.getIndexOfChildComponent (window), editor.getNumChildComponents() - 1);

        window->mouseDown (clickAt (*window, position));
        EXPECT_FALSE (window->isVisible());
        EXPECT_EQ (editor.getIndexOfChildComponent (window), 0) << "moved behind the other children";
    }

    editor.showMessage ("First");
    editor.showMessage ("Second");
    // Two messages in a row leave one window, holding the later text.
    EXPECT_EQ (messageWindowsIn (editor), 1);
    EXPECT_EQ (editor.message->getText(), "Second");
    EXPECT_TRUE (editor.message->isVisible());
}

TEST_F (MessageWindow, ClickOutsideAnEditorDoesNothing)
{
    // This window has no editor as parent, so a click leaves it visible.
    OrvMessageWindow window ("x", juce::Colours::black, juce::Colours::white, {}, {}, {}, {});
    window.setSize (100, 100);
    window.setVisible (true);
    window.mouseDown (clickAt (window, { 5.0f, 5.0f }));
    EXPECT_TRUE (window.isVisible());
}
