/*
 * Tests the matrix rows on a built mod page. It covers the target menu's contents and ids, how a
 * chosen item maps to its parameter value, depth snapping, each control's defaults and tooltips,
 * and the row panel after a resize. listItems flattens submenus, so the nested target menu can be
 * checked as a single list.
 */
#include "pages/modulation/ModPageFixture.h"

namespace
{
class ModMatrix : public ModPageFixture
{
protected:
    void SetUp() override { build(); }
    // Rows are indexed from 0, while their parameters are numbered from 1: row 1 writes modmx2_*.
    OrvKEL_ModMatrix_AssignUnit& row (int index) { return page->getMatrixPanel().getRowPanel().getRow (index); }
};

// Every item of a menu and its submenus, in menu order, as "id text".
void listItems (const juce::PopupMenu& menu, juce::StringArray& items)
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        // Submenus are entered recursively. Items with id 0 are left out, so separators drop away.
        if (item.subMenu != nullptr)
            listItems (*item.subMenu, items);
        else if (item.itemID != 0)
            items.add (juce::String (item.itemID) + " " + item.text);
    }
}
} // namespace

TEST (ModMatrixTargets, ListHoldsEveryTargetInIdOrder)
{
    juce::PopupMenu menu;
    OrvKEL_ModMatrix_AssignUnit::addTargetItems (menu);
    juce::StringArray items;
    listItems (menu, items);

    // The ids run without a gap from 1 to 233, and the loop checks each one.
    ASSERT_EQ (items.size(), 233);

    for (int i = 0; i < items.size(); ++i)
        EXPECT_TRUE (items[i].startsWith (juce::String (i + 1) + " ")) << items[i];

    const std::pair<int, const char*> cases[] = {
        { 0, "1 ----" },          { 1, "2 BlockAll  Pitch" }, { 8, "9 BlockAll  -----" },
        { 11, "12 BlockAll  Step Pos" }, { 39, "40 Block3  Gate" },  { 98, "99 Block8  Swing" },
        { 99, "100 Block8  Step Pos" },  { 100, "101 Global Oct" },  { 101, "102 Transpose" },
        { 102, "103 PitchBend" },        { 103, "104 ModWheel" },    { 104, "105 CC0" },
        { 231, "232 CC127" },            { 232, "233 ----" },
    };

    for (const auto& [index, text] : cases)
        EXPECT_EQ (items[index], text);
}

TEST_F (ModMatrix, ChoosingATargetWritesItsIdLessOne)
{
    // Each id writes id − 1: the first item writes 0, and id 233 writes 232.
    const std::pair<int, float> cases[] = { { 40, 39.0f }, { 101, 100.0f }, { 104, 103.0f },
                                            { 105, 104.0f }, { 232, 231.0f }, { 233, 232.0f }, { 1, 0.0f } };

    for (const auto& [id, written] : cases)
    {
        row (1).getTargetBox().setSelectedId (id, juce::sendNotificationSync);
        EXPECT_EQ (value ("modmx2_trg"), written) << id;
    }

    row (1).getSourceBox().setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (value ("modmx2_src"), 3.0f) << "Mod3";
    EXPECT_EQ (value ("modmx1_trg"), 0.0f) << "other rows keep theirs";
}

TEST_F (ModMatrix, ALoadedTargetSelectsItsItemInsideTheSubmenu)
{
    // 39 selects id 40, Block3 Gate, even though the item sits inside a submenu.
    setValue ("modmx5_trg", 39.0f);
    EXPECT_TRUE (pumpMessagesUntil ([this] { return row (4).getTargetBox().getSelectedId() == 40; }));
    EXPECT_EQ (row (4).getTargetBox().getText(), "Block3  Gate");
}

TEST_F (ModMatrix, DepthSnapsToTheCentreOnlyFromTheMouse)
{
    auto& depth = row (0).getDepthKnob();
    // Values within about 0.01 of 0.5 snap to 0.5 during a drag, while 0.49f and 0.51f stay as
    // they are.
    const std::pair<double, double> cases[] = { { 0.495, 0.5 }, { 0.5099, 0.5 }, { 0.4901, 0.5 },
                                                { (double) 0.49f, (double) 0.49f }, { (double) 0.51f, (double) 0.51f },
                                                { 0.3, 0.3 } };

    for (const auto& [in, out] : cases)
        EXPECT_EQ (depth.snapValue (in, juce::Slider::absoluteDrag), out) << in;

    // 0.505 set by automation is kept exactly.
    setValue ("modmx1_dep", 0.505f);
    EXPECT_TRUE (pumpMessagesUntil ([&depth] { return std::abs (depth.getValue() - 0.505) < 1.0e-6; }))
        << "automation is not snapped";
}

TEST_F (ModMatrix, ControlsCarryTheirDefaultsTooltipsAndIds)
{
    auto& r = row (2);
    EXPECT_EQ (r.getDepthKnob().getDoubleClickReturnValue(), 0.5);
    EXPECT_EQ (r.getMinKnob().getDoubleClickReturnValue(), 0.0);
    EXPECT_EQ (r.getRangeKnob().getDoubleClickReturnValue(), 1.0);
    EXPECT_EQ (r.getSourceBox().getText(), "----");
    EXPECT_EQ (r.getTargetBox().getText(), "----");
    EXPECT_EQ (r.getMinKnob().getName(), "Min ");
    EXPECT_EQ (r.getRangeKnob().getName(), "Range ");
    EXPECT_EQ (r.getDepthKnob().getComponentID(), "modmx3_dep");
    EXPECT_EQ (r.getSourceBox().getTooltip(), "Mod Source  :  selects the modulation source");
    EXPECT_EQ (r.getTargetBox().getTooltip(), "Assign Target > SEQ1");
    EXPECT_EQ (r.getDepthKnob().getTooltip(), "Mod Depth  :  modulation depth (-100 to +100%)");
    EXPECT_EQ (r.getMinKnob().getTooltip(),
               "Min  :  sets the minimum value of the modulation signal for this assignment");
    EXPECT_EQ (r.getRangeKnob().getTooltip(), "Range  :  sets the modulation signal range for this assignment");
}

TEST_F (ModMatrix, ResizingShowsTheRowPanelFromItsTop)
{
    auto& strip = page->getMatrixPanel();
    // The view is scrolled down first, so the check shows that a resize returns it to the top.
    strip.getViewport().setViewPosition (0, 100);
    page->setBounds (0, 0, 1200, 700);
    EXPECT_EQ (strip.getViewport().getViewPositionY(), 0);
    // The panel's height is 1.4 times the strip's height, truncated to an int.
    EXPECT_EQ (strip.getRowPanel().getHeight(), (int) (1.4f * (float) strip.getHeight()));
}
