#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// What the panels and windows inside the editor call on it. The editor implements it; a panel finds it by
// walking up its parent chain, and does nothing when it finds none.
class OrvEditorHub
{
public:
    virtual ~OrvEditorHub() = default;

    virtual void closeMessageWndw() = 0;

    // The nearest ancestor of the component that is the editor, or nullptr.
    static juce::Component* findEditor (const juce::Component& component);
    static OrvEditorHub* findHub (const juce::Component& component);
};
