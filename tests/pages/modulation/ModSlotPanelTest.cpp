/*
 * Checks how each slot panel's kind tabs follow the slot's activeeng parameter, and how the page's
 * slot tabs follow the stored UI property "modtab". Most tests set parameters or UI state, build
 * the page, watch the ids concerned and pump messages. They then compare the writes recorded and
 * which kind page or tab content is enabled. Kind indices follow the tab names LFO, P-LFO, S-LFO,
 * GRADIX and S&H, and slot n uses the ids of mod n + 1.
 */
#include "pages/modulation/ModPageFixture.h"

namespace
{
class ModSlotPanel : public ModPageFixture
{
protected:
    // Passes when the kind tabs show the given kind and only that kind's page is enabled; each
    // mismatch names its slot and page.
    void expectOnlyPageEnabled (int slot, int kind)
    {
        auto& panel = page->getSlotPanel (slot);
        EXPECT_EQ (panel.getKindTabs().getCurrentTabIndex(), kind);

        for (int i = 0; i < OrvMod2_UnitPanelMain::numKinds; ++i)
            EXPECT_EQ (panel.getPage (i).isEnabled(), i == kind) << "slot " << slot << " page " << i;
    }

    juce::Component& kindTab (int slot, int kind)
    {
        return *page->getSlotPanel (slot).getKindTabs().getTabbedButtonBar().getTabButton (kind);
    }
};
} // namespace

TEST_F (ModSlotPanel, BuildingShowsTheStoredKindAndWritesNothing)
{
    // These are set before anything is watched, so they are not counted as writes.
    setValue ("mod1_activeeng", 2.0f);
    setValue ("mod3_activeeng", 4.0f);

    for (int n = 1; n <= 4; ++n)
        watch ("mod" + juce::String (n) + "_activeeng");

    build();
    pumpMessages (50);

    EXPECT_TRUE (writes.isEmpty()) << writes.joinIntoString (", ");
    expectOnlyPageEnabled (0, 2);
    expectOnlyPageEnabled (1, 0);
    // Slot 2 sits on the second slot tab, so it is checked after switching to that tab.
    page->getSlotTabs().setCurrentTabIndex (1);
    expectOnlyPageEnabled (2, 4);
    EXPECT_TRUE (writes.isEmpty());
    EXPECT_EQ (page->getSlotPanel (0).getKindTabs().getTabbedButtonBar().getTabNames().joinIntoString (" "),
               "LFO P-LFO S-LFO GRADIX S&H");
}

TEST_F (ModSlotPanel, AutomationSwitchesTheTabWithoutWritingBack)
{
    build();
    watch ("mod2_activeeng");
    // This is the only write the test expects; the tab has to follow it without the panel writing
    // the kind back.
    setValue ("mod2_activeeng", 4.0f);

    EXPECT_TRUE (pumpMessagesUntil ([this] { return page->getSlotPanel (1).getKindTabs().getCurrentTabIndex() == 4; }));
    pumpMessages (50);
    expectOnlyPageEnabled (1, 4);
    EXPECT_EQ (writes.size(), 1) << "only the automation itself";
}

TEST_F (ModSlotPanel, AKindTabClickChoosesTheKindAsOneUndoStep)
{
    build();
    ModPagePointer pointer (hub);
    // The click on the sync button first makes its own undoable change to mod1_lfo_ratesync, with
    // messages pumped before the tab click.
    pointer.click (page->getSlotPanel (0).getLfoPage().getSyncButton());
    pumpMessages (20); // the message loop turns between two clicks
    pointer.click (kindTab (0, 1));

    EXPECT_TRUE (pumpMessagesUntil ([this] { return value ("mod1_activeeng") == 1.0f; }));
    expectOnlyPageEnabled (0, 1);
    pumpMessages (20);

    // A single undo returns only the kind to 0 and leaves ratesync at 1, which shows each click
    // was recorded as a separate step.
    processor.undo();
    EXPECT_EQ (value ("mod1_activeeng"), 0.0f);
    EXPECT_EQ (value ("mod1_lfo_ratesync"), 1.0f) << "the click before is a step of its own";
    EXPECT_TRUE (pumpMessagesUntil ([this] { return page->getSlotPanel (0).getKindTabs().getCurrentTabIndex() == 0; }));

    watch ("mod1_activeeng");
    // Clicking the tab that is already shown must write nothing.
    pointer.click (kindTab (0, 0));
    pumpMessages (50);
    EXPECT_TRUE (writes.isEmpty()) << "the shown tab changes nothing";
}

TEST_F (ModSlotPanel, SlotFourIsLabelledAndFramedInItsColour)
{
    build();
    auto& panel = page->getSlotPanel (3);
    const juce::Colour slotColour (0xfffa7c68);

    EXPECT_EQ (panel.getSlotLabel().getText(), "MOD4");
    // The label uses the slot colour darkened by 0.2, and the frame fill uses it brightened by 0.2
    // at half alpha.
    EXPECT_EQ (panel.getSlotLabel().findColour (juce::Label::textColourId), slotColour.darker (0.2f));
    EXPECT_EQ (panel.getSlotFrame().getFill().colour, slotColour.brighter (0.2f).withAlpha (0.5f));
    EXPECT_EQ (panel.getSmoothKnob().getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (panel.getSmoothKnob().getTooltip(), "Smooth  :  sets the smoothness of the modulation signal");
}

TEST_F (ModSlotPanel, StoredSlotTabOpensAndASwitchStoresItWithoutAnUndoStep)
{
    // Stored before build, so the page opens on tab 1.
    processor.setUiStateProperty ("modtab", 1);
    build();
    pumpMessages (20);

    EXPECT_EQ (page->getSlotTabs().getCurrentTabIndex(), 1);
    EXPECT_FALSE (page->getTabContent (0).isEnabled());
    EXPECT_TRUE (page->getTabContent (1).isEnabled());
    EXPECT_EQ ((int) processor.getUiStateProperty ("modtab"), 1);

    auto& undo = processor.getUndoManager();
    // The history is cleared so that canUndo later shows only whether the tab switch added a step.
    undo.clearUndoHistory();
    page->getSlotTabs().setCurrentTabIndex (0);
    EXPECT_EQ ((int) processor.getUiStateProperty ("modtab"), 0);
    EXPECT_TRUE (page->getTabContent (0).isEnabled());
    EXPECT_FALSE (page->getTabContent (1).isEnabled());
    EXPECT_FALSE (undo.canUndo());
}

TEST_F (ModSlotPanel, AStoredTabOtherThanTheTwoShowsTheFirst)
{
    // A value too high, one too low and one that is not a number each fall back to tab 0.
    for (const auto stored : { juce::var (5), juce::var (-1), juce::var ("x") })
    {
        processor.setUiStateProperty ("modtab", stored);
        build();
        EXPECT_EQ (page->getSlotTabs().getCurrentTabIndex(), 0) << stored.toString();
        EXPECT_TRUE (page->getTabContent (0).isEnabled());
        page.reset();
    }
}

TEST_F (ModSlotPanel, APageOutsideAnEditorNeverStoresTheSlotTab)
{
    processor.setUiStateProperty ("modtab", 0);
    // Built directly rather than placed in the hub, so switching its tab never reaches the stored
    // property.
    VuvEDO2_ModPanelMain loose (state(), processor.getGrxData (0).pointTree, processor.getGrxData (1).pointTree,
                                processor.getGrxData (2).pointTree, processor.getGrxData (3).pointTree, "", "");
    loose.getSlotTabs().setCurrentTabIndex (1);
    EXPECT_EQ ((int) processor.getUiStateProperty ("modtab"), 0);
    EXPECT_TRUE (loose.getTabContent (1).isEnabled());
}
