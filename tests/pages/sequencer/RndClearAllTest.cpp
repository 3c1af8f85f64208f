#include "editor/OrvMainMenuHandler.h"
#include "lookandfeel/OrvCLAF_InvertedButtons.h"
#include "pages/OrvLayoutMath.h"
#include "pages/sequencer/SeqPageLayout.h"
#include "pages/sequencer/SeqSettingsLayout.h"
#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"
#include "support/EditorFixture.h"
#include "support/MouseOver.h"

#include <cmath>

namespace
{
using Rect = juce::Rectangle<int>;

// How wide "R" or "C" is drawn in a button of the given height, in the typeface the style draws it in.
float letterWidth (const juce::String& letter, int buttonHeight)
{
    OrvCLAF_RcButton style;
    const auto font = OrvCLAF_RcButton::textFont (buttonHeight);
    return juce::Font (style.getTypefaceForFont (font)).withHeight (font.getHeight()).getStringWidthFloat (letter);
}

// A letter shows whole where it is drawn at its full width between the two lines of the button's frame.
bool showsWhole (const juce::String& letter, Rect button)
{
    return letterWidth (letter, button.getHeight()) + 2.0f <= (float) button.getWidth();
}

// The randomise-range panel of an editor of the given size, as the editor nests it: the main panel over the
// status bar, the SEQ tab's page under the tab bar, its settings column over the chainer, the last frame's inside.
Rect rndPanelIn (juce::Point<int> editorSize, bool wideMode)
{
    const auto main = OrvEditorLayout::frameLayout (editorSize.x, editorSize.y).mainArea;
    const auto tabBar = OrvEditorLayout::topStrip (main.getWidth(), main.getHeight(), wideMode).tabBarDepth;
    const auto page = SeqPageLayout::page (main.getWidth(), main.getHeight() - tabBar, wideMode);
    const auto split = SeqPageLayout::columnSplit (page.column.getWidth(), page.column.getHeight());
    const auto column = SeqSettingsLayout::settingsColumn (split.settings.getWidth(), split.settings.getHeight());
    const auto inside = OrvLayoutMath::inset (column.frames[4], 1);
    return { inside.getWidth(), inside.getHeight() };
}

// Each "Resize" item's size in both width modes, and every editor width from 50 % to 200 % between them at the
// editor's fixed aspect ratio.
std::vector<std::pair<juce::Point<int>, bool>> editorSizes()
{
    std::vector<std::pair<juce::Point<int>, bool>> sizes;

    for (const auto wide : { false, true })
    {
        for (int item = 0; item < OrvMainMenuHandler::numResizeItems; ++item)
            sizes.push_back ({ OrvEditorLayout::windowSize (OrvEditorLayout::scaleForResizeItem (item), wide), wide });

        const auto first = OrvEditorLayout::windowSize (OrvEditorLayout::scaleForResizeItem (0), wide).x;
        const auto last = OrvEditorLayout::windowSize (
                              OrvEditorLayout::scaleForResizeItem (OrvMainMenuHandler::numResizeItems - 1), wide)
                              .x;
        const auto ratio = OrvEditorLayout::aspectRatio (wide);

        for (int w = first; w <= last; ++w)
            sizes.push_back ({ { w, juce::roundToInt ((double) w / ratio) }, wide });
    }

    return sizes;
}
} // namespace

TEST (RndClearAllLayout, BothLettersShowWholeAndThePairStaysInsideThePanelAtEveryEditorSize)
{
    juce::StringArray faults;

    for (const auto& [editorSize, wide] : editorSizes())
    {
        const auto panel = rndPanelIn (editorSize, wide);
        const auto l = SeqSettingsLayout::rndRange (panel.getWidth(), panel.getHeight());
        const auto pair = SeqSettingsLayout::rcPair (l.allButtons.getWidth(), l.allButtons.getHeight());
        const auto where = editorSize.toString() + (wide ? " wide" : "") + ", panel " + panel.toString() + ", pair "
            + l.allButtons.toString();

        if (! showsWhole ("R", pair[0]) || ! showsWhole ("C", pair[1]))
            faults.add (where + ": a letter does not show whole");

        if (! panel.contains (l.allButtons) || l.allButtons.getX() < l.buttonCells[6].getRight()
            || ! panel.contains (l.knobCells[6]))
            faults.add (where + ": outside the panel or over the cells");
    }

    EXPECT_TRUE (faults.isEmpty()) << faults.size() << " sizes, first: " << faults[0];
}

namespace
{
struct EditorScale
{
    int resizeItem;
    bool wideMode;
};

void PrintTo (const EditorScale& s, std::ostream* out)
{
    *out << juce::roundToInt (100.0f * OrvEditorLayout::scaleForResizeItem (s.resizeItem)) << " %"
         << (s.wideMode ? " wide" : "");
}

// The whole editor on the desktop at a scale chosen from its menu, clicked through its window as a mouse does.
class RndClearAllInEditor : public EditorFixture,
                            public ::testing::WithParamInterface<EditorScale>,
                            private juce::Button::Listener
{
protected:
    void SetUp() override
    {
        processor.setRecorderPanelState (false);
        EditorFixture::SetUp();

        if (GetParam().wideMode)
            editor->menuItemSelected (OrvMainMenuHandler::wideModeId);

        editor->menuItemSelected (OrvMainMenuHandler::firstResizeId + GetParam().resizeItem);
        placeClearOfThePointer (*editor);
        editor->addToDesktop (0);
        editor->setVisible (true);
        ASSERT_TRUE (pumpMessagesPastDelay (VuvEDO2_SeqCtrlPanel::recorderRestoreDelayMs));

        for (int mode = 0; mode < 2; ++mode)
            allButtons().getButton (mode).addListener (this);
    }

    void TearDown() override
    {
        for (int mode = 0; mode < 2; ++mode)
            allButtons().getButton (mode).removeListener (this);

        editor->removeFromDesktop();
        EditorFixture::TearDown();
    }

    RndRangePanel& rndPanel() { return mainPanel().getSeqPage().getColumn().getSettings().getRndRangePanel(); }
    RCButton3& allButtons() { return rndPanel().getAllButtons(); }

    // Whether a press and release at the point, in the button's coordinates, land on the button and click it.
    bool clickReaches (juce::TextButton& button, juce::Point<int> at)
    {
        const auto inEditor = editor->getLocalPoint (&button, at);

        if (editor->getComponentAt (inEditor) != &button)
            return false;

        const auto before = clicks;

        for (const auto down : { true, false })
        {
            time += 40;
            editor->getPeer()->handleMouseEvent (
                juce::MouseInputSource::InputSourceType::mouse, inEditor.toFloat(),
                down ? juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier) : juce::ModifierKeys(),
                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation, time);
        }

        return clicks == before + 1;
    }

    int clicks = 0;

private:
    void buttonClicked (juce::Button*) override { ++clicks; }

    juce::int64 time = juce::Time::currentTimeMillis();
};
} // namespace

// Across the letter and out to the box's edges: the centre, where the letter starts and ends, and one pixel
// inside each edge.
TEST_P (RndClearAllInEditor, ClicksAcrossEachLetterAndInsideItsBoxEdgesReachTheButton)
{
    EXPECT_EQ (
        editor->getLocalBounds().getBottomRight(),
        OrvEditorLayout::windowSize (OrvEditorLayout::scaleForResizeItem (GetParam().resizeItem), GetParam().wideMode));
    EXPECT_EQ (rndPanel().getLocalBounds(),
               rndPanelIn ({ editor->getWidth(), editor->getHeight() }, GetParam().wideMode))
        << "the layout test's panel is the editor's";

    for (int mode = 0; mode < 2; ++mode)
    {
        auto& button = allButtons().getButton (mode);
        const auto centre = (float) button.getWidth() / 2.0f;
        const auto half = letterWidth (button.getButtonText(), button.getHeight()) / 2.0f;
        const auto y = button.getHeight() / 2;

        for (const auto x : { 1, (int) std::floor (centre - half), (int) centre, (int) std::ceil (centre + half) - 1,
                              button.getWidth() - 2 })
            EXPECT_TRUE (clickReaches (button, { x, y }))
                << button.getButtonText() << " at x " << x << " of " << button.getBounds().toString();
    }
}

INSTANTIATE_TEST_SUITE_P (MenuScales, RndClearAllInEditor,
                          ::testing::Values (EditorScale { 0, false }, EditorScale { 6, false },
                                             EditorScale { 8, true }, EditorScale { 10, true },
                                             EditorScale { 12, false }, EditorScale { 15, true }));
