#include "pages/modulation/OrvModUndoOnPress.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

namespace
{
const juce::Identifier ownStepsProperty { "beginsOwnUndoSteps" };

OrvParamBase* paramBaseAbove (const juce::Component& inside)
{
    auto* hub = OrvEditorHub::findHub (inside);
    return hub != nullptr ? &hub->getParamBase() : nullptr;
}

void flush (OrvParamBase& params)
{
    if (auto* state = params.getValueTreeState())
        state->copyState();
}
} // namespace

void OrvModUndoOnPress::mouseDown (const juce::MouseEvent& event)
{
    for (auto* c = event.eventComponent; c != nullptr; c = c->getParentComponent())
        if (c->getProperties()[ownStepsProperty])
            return;

    beginStep (*event.eventComponent);
}

void OrvModUndoOnPress::beginStep (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
    {
        flush (*params);
        params->getUndoManager().beginNewTransaction();
    }
}

void OrvModUndoOnPress::flushPending (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
        flush (*params);
}

void OrvModUndoOnPress::beginsOwnSteps (juce::Component& component)
{
    component.getProperties().set (ownStepsProperty, true);
}
