/*
 * showPopup finds the enclosing editor, builds the menu to show, sizes it from the editor's
 * height, and opens it asynchronously at the mouse. The chosen id comes back through a weakly held
 * callback that hides the popup and selects the id asynchronously.
 */
#include "editor/OrvComboBox.h"

#include "editor/OrvEditorHub.h"
#include "editor/OrvPopupRepaint.h"

OrvComboBox::PopupLayout OrvComboBox::popupLayout (int numItems, int editorHeight)
{
    const auto height = static_cast<float> (editorHeight);
    // Seven items give 1 column, 8 to 15 give 2, and 16 or more give 4.
    const auto columns = numItems < 8 ? 1 : (numItems < 16 ? 2 : 4);
    // At an editor height of 605 the minimum width is 60 and the item height 19.965, truncated to
    // 19 and raised to 20.
    return { columns, juce::jmax (50, static_cast<int> (height * 0.1f)),
             juce::jmax (20, static_cast<int> (height * 0.033f)) };
}

int OrvComboBox::countItems (const juce::PopupMenu& menu)
{
    auto count = 0;

    // The true argument makes the iterator walk into submenus as well.
    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        const auto& item = items.getItem();

        if (! item.isSeparator && ! item.isSectionHeader)
            ++count;
    }

    return count;
}

juce::PopupMenu OrvComboBox::makePopupMenu (const juce::PopupMenu& rootMenu, int selectedId)
{
    auto menu = rootMenu;

    if (countItems (menu) == 0)
    {
        menu = {};
        // The placeholder is disabled, so it can never be chosen.
        menu.addItem (1, "----", false, false);
        return menu;
    }

    for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
    {
        auto& item = items.getItem();

        // Items with id 0 keep their flag. Every other item is set, which also clears ticks left
        // from earlier.
        if (item.itemID != 0)
            item.isTicked = item.itemID == selectedId;
    }

    return menu;
}

void OrvComboBox::comboBoxPopupMenuFinishedCallback (int result, juce::ComboBox* box)
{
    if (box == nullptr)
        return;

    box->hidePopup();

    // A result of 0 means the menu closed without a choice, so the selection stays as it was.
    if (result != 0)
        box->setSelectedId (result, juce::sendNotificationAsync);
}

std::function<void (int)> OrvComboBox::makeMenuCallback (juce::ComboBox& box)
{
    return [safeBox = juce::Component::SafePointer<juce::ComboBox> (&box)] (int result)
    {
        if (auto* live = safeBox.getComponent())
            comboBoxPopupMenuFinishedCallback (result, live);
    };
}

juce::PopupMenu::Options OrvComboBox::popupOptions (const juce::PopupMenu& menu, int editorHeight)
{
    const auto layout = popupLayout (countItems (menu), editorHeight);
    // A zero-size target area at the mouse makes the menu open there rather than under the box.
    const auto mouse = juce::Desktop::getMousePosition();

    return juce::PopupMenu::Options()
        .withTargetComponent (this)
        .withTargetScreenArea ({ mouse.x, mouse.y, 0, 0 })
        .withMinimumWidth (layout.minimumWidth)
        .withMinimumNumColumns (layout.columns)
        .withMaximumNumColumns (16)
        .withStandardItemHeight (layout.itemHeight)
        .withItemThatMustBeVisible (getSelectedId());
}

void OrvComboBox::showPopup()
{
    const auto* editor = OrvEditorHub::findEditor (*this);

    // Clears the box's open flag, which a click sets before it asks for the popup, so it can open later.
    if (editor == nullptr)
    {
        hidePopup();
        return;
    }

    auto menu = makePopupMenu (*getRootMenu(), getSelectedId());
    menu.setLookAndFeel (&getLookAndFeel());
    menu.showMenuAsync (popupOptions (menu, editor->getHeight()),
                        OrvPopupRepaint::onClose (this, makeMenuCallback (*this)));
}
