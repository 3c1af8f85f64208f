#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

// A popup menu written out as lines, one per item, so that tests compare a menu's structure at a glance:
// "id text", "-" for a separator, "> text" for a submenu followed by its items indented; "[x]" marks a
// ticked item and "(off)" a disabled one.
inline void describeMenu (const juce::PopupMenu& menu, std::vector<std::string>& lines, const std::string& indent = {})
{
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        std::string line = indent;

        if (item.isSeparator)
            line += "-";
        else if (item.subMenu != nullptr)
            line += "> " + item.text.toStdString();
        else
            line += std::to_string (item.itemID) + " " + item.text.toStdString();

        if (item.isTicked)
            line += " [x]";

        if (! item.isEnabled)
            line += " (off)";

        lines.push_back (line);

        if (item.subMenu != nullptr)
            describeMenu (*item.subMenu, lines, indent + "  ");
    }
}

inline std::vector<std::string> describeMenu (const juce::PopupMenu& menu)
{
    std::vector<std::string> lines;
    describeMenu (menu, lines);
    return lines;
}
