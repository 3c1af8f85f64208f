#include "pages/modulation/OrvModUndoOnPress.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

void OrvModUndoOnPress::mouseDown (const juce::MouseEvent& event)
{
    if (auto* hub = OrvEditorHub::findHub (*event.eventComponent))
        hub->getParamBase().getUndoManager().beginNewTransaction();
}
