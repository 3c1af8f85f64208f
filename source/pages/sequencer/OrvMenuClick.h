#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// A click that opens a button's menu in place of pressing it: the right button, or the left one with
// control held on every system (JUCE counts control-click as a pop-up click on macOS only).
inline bool isMenuClick (const juce::ModifierKeys& mods) noexcept
{
    return mods.isPopupMenu() || (mods.isLeftButtonDown() && mods.isCtrlDown());
}
