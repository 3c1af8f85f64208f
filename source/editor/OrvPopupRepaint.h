#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

// A popup of ours in a window of its own (a menu, a call-out on the desktop, a dialog) leaves its picture on the
// editor when it closes on a display without a compositor. JUCE destroys the popup's X window with a round trip
// that reads the server's Expose for the editor into Xlib's queue, and it looks into that queue only when the
// X connection has more to read, so the Expose waits for whatever X event comes next. Each of our popups
// therefore has the window it opened over repainted once it has closed.
namespace OrvPopupRepaint
{
// Repaints the window from the message loop, where the popup's own window is gone; nothing once it is gone.
void repaintSoon (const juce::Component::SafePointer<juce::Component>& window);

// The popup's callback, asking first for the repaint of the window that holds the component whenever the popup
// reports its end: a menu's result (0 when it was dismissed), a chooser's files or an alert's button. Without a
// component there is no window to repaint.
template <typename Callback>
auto onClose (juce::Component* inWindow, Callback callback)
{
    return [window = juce::Component::SafePointer<juce::Component> (
                inWindow != nullptr ? inWindow->getTopLevelComponent() : nullptr),
            callback = std::move (callback)] (auto&&... result)
    {
        repaintSoon (window);
        callback (std::forward<decltype (result)> (result)...);
    };
}

// For a modal popup without a callback of its own, such as a call-out box: the repaint follows its modal end.
void whenClosed (juce::Component& popup, juce::Component* inWindow);
}
