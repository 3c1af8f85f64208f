/*
 * Tests OrvComboBox's static popup helpers and its popup behaviour. It covers columns and sizes
 * from the item count and editor height, item counting through submenus, the placeholder and tick
 * in the built menu, a selection callback that outlives its box, and showPopup opening nothing
 * outside an editor.
 */
#include "EditorTestHub.h"
#include "editor/OrvComboBox.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
// Item ids run from firstId to firstId + count - 1, each with the text "Item n".
juce::PopupMenu menuWithItems (int count, int firstId = 1)
{
    juce::PopupMenu menu;

    for (int i = 0; i < count; ++i)
        menu.addItem (firstId + i, "Item " + juce::String (firstId + i));

    return menu;
}

// The number of modal components before and after showPopup shows whether a popup window opened.
int numModalComponents() { return juce::ModalComponentManager::getInstance()->getNumModalComponents(); }
} // namespace

TEST (ComboPopupLayout, ColumnsFromTheItemCountAndSizesFromTheEditorHeight)
{
    struct Case
    {
        int items, height, columns, minimumWidth, itemHeight;
    };

    // Each row holds items, editor height, expected columns, minimum width and item height. For
    // example, 7 items give 1 column, 8 to 15 give 2 and 16 give 4. Height 1210 gives 121 and 39
    // where 605 gives 60 and 20; heights 242 and 0 both give 50 and 20.
    const Case cases[] = {
        { 7, 605, 1, 60, 20 },   { 8, 605, 2, 60, 20 },    { 15, 605, 2, 60, 20 }, { 16, 605, 4, 60, 20 },
        { 7, 1210, 1, 121, 39 }, { 64, 1210, 4, 121, 39 }, { 1, 242, 1, 50, 20 },  { 0, 0, 1, 50, 20 },
    };

    for (const auto& c : cases)
    {
        const auto layout = OrvComboBox::popupLayout (c.items, c.height);
        EXPECT_EQ (layout.columns, c.columns) << c.items << " items";
        EXPECT_EQ (layout.minimumWidth, c.minimumWidth) << c.height;
        EXPECT_EQ (layout.itemHeight, c.itemHeight) << c.height;
    }
}

TEST (ComboPopupLayout, ItemCountIncludesSubmenuItems)
{
    auto menu = menuWithItems (3);
    menu.addSeparator();
    menu.addSubMenu ("More", menuWithItems (6, 10));
    EXPECT_EQ (OrvComboBox::countItems (menu), 10);
    // The ten counted items give 2 columns at height 605, matching the table's 8 to 15 range.
    EXPECT_EQ (OrvComboBox::popupLayout (OrvComboBox::countItems (menu), 605).columns, 2);
}

TEST (ComboPopupMenu, EmptyBoxShowsOneDisabledPlaceholder)
{
    // An empty menu with no selection yields a single disabled "----" item with id 1.
    const auto menu = OrvComboBox::makePopupMenu ({}, 0);
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().itemID, 1);
    EXPECT_EQ (items.getItem().text, "----");
    EXPECT_FALSE (items.getItem().isEnabled);
    EXPECT_FALSE (items.next());
}

TEST (ComboPopupMenu, ChosenItemIsTickedInsideSubmenusToo)
{
    auto root = menuWithItems (2);
    auto sub = menuWithItems (3, 20);
    // Item 21 is added already ticked, but 22 is chosen, so the built menu must tick 22 alone. The
    // iterator's true flag walks into submenus.
    sub.addItem (21, "Twin", true, true);
    root.addSubMenu ("Block", sub);

    const auto menu = OrvComboBox::makePopupMenu (root, 22);
    std::vector<int> ticked;

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        if (items.getItem().isTicked)
            ticked.push_back (items.getItem().itemID);

    EXPECT_EQ (ticked, std::vector<int> { 22 });
}

TEST (ComboPopupCallback, SelectsAChosenIdAndDoesNothingOnceTheBoxIsGone)
{
    auto box = std::make_unique<juce::ComboBox>();
    box->addItemList ({ "a", "b", "c" }, 1);
    box->setSelectedId (1);

    auto callback = OrvComboBox::makeMenuCallback (*box);
    callback (3);
    EXPECT_EQ (box->getSelectedId(), 3);
    // Id 0 means the menu was dismissed.
    callback (0);
    EXPECT_EQ (box->getSelectedId(), 3) << "a dismissed menu leaves the selection";

    // Once the box is gone the callback must not touch it; pumping runs anything it queued. The
    // test passes if nothing crashes.
    box.reset();
    callback (2);
    pumpMessages (20);
}

TEST (ComboPopup, OpensOnlyInsideAnEditorAtItsSize)
{
    EditorTestHub editor (960, 1210);
    juce::Component panel;
    editor.addAndMakeVisible (panel);
    OrvComboBox box;
    box.addItemList ({ "1", "2", "3", "4", "5", "6", "7", "8" }, 1);
    box.setSelectedId (2);

    // At editor height 1210, 8 items give 2 columns with width 121 and item height 39. The
    // zero-width target area and the selected id 2 kept visible are also checked.
    const auto options = box.popupOptions (*box.getRootMenu(), editor.getHeight());
    EXPECT_EQ (options.getMinimumNumColumns(), 2);
    EXPECT_EQ (options.getMaximumNumColumns(), 16);
    EXPECT_EQ (options.getMinimumWidth(), 121);
    EXPECT_EQ (options.getStandardItemHeight(), 39);
    EXPECT_EQ (options.getTargetComponent(), &box);
    EXPECT_EQ (options.getTargetScreenArea().getWidth(), 0);
    EXPECT_EQ (options.getItemThatMustBeVisible(), 2);

    const auto modalBefore = numModalComponents();
    // The box was never added to the editor, so no modal popup may appear.
    box.showPopup();
    pumpMessages (20);
    EXPECT_EQ (numModalComponents(), modalBefore) << "not inside an editor";
    EXPECT_FALSE (box.isPopupActive());
}
