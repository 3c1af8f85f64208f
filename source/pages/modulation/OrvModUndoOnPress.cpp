#include "pages/modulation/OrvModUndoOnPress.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

void OrvModUndoOnPress::mouseDown (const juce::MouseEvent& event)
{
    if (auto* hub = OrvEditorHub::findHub (*event.eventComponent))
        hub->getParamBase().getUndoManager().beginNewTransaction();
}

void OrvModUndoOnPress::mouseUp (const juce::MouseEvent& event)
{
    // Posted behind the click's own asynchronous writes, so those are taken in too.
    juce::MessageManager::callAsync (
        [pressed = juce::Component::SafePointer<juce::Component> (event.eventComponent)]
        {
            if (pressed == nullptr)
                return;

            if (auto* hub = OrvEditorHub::findHub (*pressed))
                if (auto* state = hub->getParamBase().getValueTreeState())
                    state->copyState();
        });
}
