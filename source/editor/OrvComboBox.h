#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A combo box whose popup opens at the mouse, sized from the editor's height and spread over columns when the
// list is long. Outside an editor it opens nothing.
class OrvComboBox : public juce::ComboBox
{
public:
    struct PopupLayout
    {
        int columns;
        int minimumWidth;
        int itemHeight;
    };

    // Columns from the number of items (submenu items included), sizes from the editor's height.
    static PopupLayout popupLayout (int numItems, int editorHeight);

    // Every item of the menu and of its submenus, separators and section headers left out.
    static int countItems (const juce::PopupMenu& menu);

    // The menu as shown: the chosen item ticked (in submenus too), or one disabled "----" when empty.
    static juce::PopupMenu makePopupMenu (const juce::PopupMenu& rootMenu, int selectedId);

    static void comboBoxPopupMenuFinishedCallback (int result, juce::ComboBox* box);

    // Holds the box weakly: a result that arrives after the box is gone does nothing.
    static std::function<void (int)> makeMenuCallback (juce::ComboBox& box);

    void showPopup() override;

    juce::PopupMenu::Options popupOptions (const juce::PopupMenu& menu, int editorHeight);
};
