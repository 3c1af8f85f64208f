/*
 * Finds the editor's parameter base above a component. It makes the parameter state copy pending
 * writes into its tree, and only then, in beginStep, opens a new undo transaction.
 */
#include "pages/modulation/OrvStepLfo_UndoStep.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

namespace OrvStepLfoUndo
{
namespace
{
OrvParamBase* paramBaseAbove (const juce::Component& inside)
{
    // With no hub above the component, both public functions do nothing.
    auto* hub = OrvEditorHub::findHub (inside);
    return hub != nullptr ? &hub->getParamBase() : nullptr;
}

void flush (OrvParamBase& params)
{
    if (auto* state = params.getValueTreeState())
        state->copyState();
}
} // namespace

void flushPending (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
        flush (*params);
}

void beginStep (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
    {
        // Flushing first puts earlier writes into the previous transaction instead of the one
        // begun next.
        flush (*params);
        params->getUndoManager().beginNewTransaction();
    }
}
} // namespace OrvStepLfoUndo
