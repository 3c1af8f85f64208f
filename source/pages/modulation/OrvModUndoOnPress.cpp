#include "pages/modulation/OrvModUndoOnPress.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

void OrvModUndoOnPress::mouseDown (const juce::MouseEvent& event)
{
    auto* hub = OrvEditorHub::findHub (*event.eventComponent);

    if (hub == nullptr)
        return;

    auto& params = hub->getParamBase();

    // What an earlier edit left unflushed goes into that edit's step, not into this one.
    if (auto* state = params.getValueTreeState())
        state->copyState();

    params.getUndoManager().beginNewTransaction();
}
