#include "pages/modulation/OrvModUndoOnPress.h"

#include "editor/OrvEditorHub.h"
#include "pages/OrvUndoStep.h"
#include "params/OrvParamBase.h"

// No flush here: the pressed component's own handler has run first, and its writes belong to this step.
void OrvModUndoOnPress::mouseDown (const juce::MouseEvent& event)
{
    if (auto* hub = OrvEditorHub::findHub (*event.eventComponent))
        hub->getParamBase().getUndoManager().beginNewTransaction();
}

void OrvModUndoOnPress::mouseUp (const juce::MouseEvent& event)
{
    takeInChangesAfterPostedWrites (*event.eventComponent);
}

void OrvModUndoOnPress::comboBoxChanged (juce::ComboBox* box) { takeInChangesAfterPostedWrites (*box); }

// Posted behind the click's own asynchronous writes, so those are taken in too.
void OrvModUndoOnPress::takeInChangesAfterPostedWrites (juce::Component& source)
{
    juce::MessageManager::callAsync (
        [pressed = juce::Component::SafePointer<juce::Component> (&source)]
        {
            if (pressed != nullptr)
                OrvUndoStep::flush (*pressed);
        });
}
