/*
 * Opens the step LFO's call-out with a right click inside a full editor, then closes the editor.
 * It checks that the call-out content outlives the editor without keeping its wave slider, and
 * that the content can still close itself. findIn searches depth first, testing each child before
 * that child's own children, and returns the first match or null.
 */
#include "pages/modulation/OrvMod2_StepLfoPanel.h"
#include "pages/modulation/OrvStepLfo_PopupWaveSelector.h"
#include "support/EditorFixture.h"

namespace
{
template <typename Type>
Type* findIn (juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*> (child))
            return found;
        if (auto* found = findIn<Type> (*child))
            return found;
    }
    return nullptr;
}
} // namespace

using StepLfoInEditor = EditorFixture;

TEST_F (StepLfoInEditor, ClosingTheEditorWithAStepsCallOutOpenIsSafe)
{
    // The MOD page with slot 1 running the step LFO, so that its slot panel shows the page.
    mainPanel().getTabs().setCurrentTabIndex (1);
    auto* kind = processor.getValueTreeState()->getParameter ("mod1_activeeng");
    // Kind 2 on mod1 shows the step-LFO page in the first slot's panel; the search repeats until
    // messages have built it.
    kind->setValueNotifyingHost (kind->convertTo0to1 (2.0f));
    OrvMod2_StepLfoPanel* page = nullptr;
    ASSERT_TRUE (pumpMessagesUntil ([&] { return (page = findIn<OrvMod2_StepLfoPanel> (*editor)) != nullptr; }));

    auto& row = page->getStepRow();
    const auto at = juce::Point<float> ((float) row.getColumnRects()[2].getCentreX(), 10.0f);
    const auto now = juce::Time::getCurrentTime();
    // A right-button press over the centre of the column at index 2, sent straight to the row's
    // handler.
    row.mouseDown ({ juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::rightButtonModifier,
                     1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &row, &row, now, at, now, 1, false });

    juce::Component::SafePointer<orvModulator_PopupWaveSelector> content = row.getOpenCallOut();
    ASSERT_NE (content, nullptr);
    EXPECT_NE (findIn<juce::CallOutBox> (*editor), nullptr) << "the box stands in the editor";

    close();
    // After close the content still exists but has no target slider. Toggling wave button 12 must
    // then close the box, which shows as the safe pointer turning null.
    ASSERT_NE (content, nullptr);
    EXPECT_EQ (content->targetWaveSlider, nullptr);
    content->getButton (12).setToggleState (true, juce::sendNotification);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return content == nullptr; }));
}
