#include "pages/modulation/OrvStepLfo_UndoStep.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

namespace OrvStepLfoUndo
{
namespace
{
OrvParamBase* paramBaseAbove (const juce::Component& from)
{
    auto* hub = OrvEditorHub::findHub (from);
    return hub != nullptr ? &hub->getParamBase() : nullptr;
}

void flush (OrvParamBase& params)
{
    if (auto* state = params.getValueTreeState())
        state->copyState();
}
} // namespace

void flushPending (const juce::Component& from)
{
    if (auto* params = paramBaseAbove (from))
        flush (*params);
}

void beginStep (const juce::Component& from)
{
    if (auto* params = paramBaseAbove (from))
    {
        flush (*params);
        params->getUndoManager().beginNewTransaction();
    }
}

void OnPress::mouseDown (const juce::MouseEvent& e)
{
    if (e.eventComponent != nullptr)
        beginStep (*e.eventComponent);
}
} // namespace OrvStepLfoUndo
