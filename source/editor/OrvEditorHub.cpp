/*
 * Finds the editor from inside it. The result is the nearest ancestor that implements
 * OrvEditorHub, never the component itself, or nullptr when the parent chain ends without one.
 */
#include "editor/OrvEditorHub.h"

juce::Component* OrvEditorHub::findEditor (const juce::Component& component)
{
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        if (dynamic_cast<OrvEditorHub*> (parent) != nullptr)
            return parent;

    return nullptr;
}

OrvEditorHub* OrvEditorHub::findHub (const juce::Component& component)
{
    return dynamic_cast<OrvEditorHub*> (findEditor (component));
}
