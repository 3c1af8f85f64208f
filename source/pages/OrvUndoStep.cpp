/*
 * Groups parameter writes into undo transactions. Each begin flushes pending values into the tree
 * before opening a new transaction, so earlier writes stay in the step before. The component
 * overloads find the editor's parameter base above the component and do nothing outside an editor.
 * attach binds a control without an undo manager, so its gestures open no transactions of their
 * own.
 */
#include "pages/OrvUndoStep.h"

#include "editor/OrvEditorHub.h"
#include "params/OrvParamBase.h"

namespace OrvUndoStep
{
namespace
{
OrvParamBase* paramBaseAbove (const juce::Component& inside)
{
    // The hub is looked up above the component; a component not yet in an editor gives null.
    auto* hub = OrvEditorHub::findHub (inside);
    return hub != nullptr ? &hub->getParamBase() : nullptr;
}
} // namespace

// The state's only public way to move pending parameter values into its tree.
void flush (juce::AudioProcessorValueTreeState& state) { state.copyState(); }

void begin (juce::AudioProcessorValueTreeState& state)
{
    // The flush has to come before the new transaction, or writes still pending would be recorded
    // in the new step.
    flush (state);

    // A state without an undo manager is only flushed.
    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();
}

void beginPress (juce::AudioProcessorValueTreeState& state, const juce::MouseEvent& press)
{
    // A click count above 1 only flushes, so the second press joins the transaction its first
    // click opened.
    if (press.getNumberOfClicks() > 1)
        flush (state);
    else
        begin (state);
}

void flush (OrvParamBase& params)
{
    if (auto* state = params.getValueTreeState())
        flush (*state);
}

void begin (OrvParamBase& params)
{
    flush (params);
    // Here the undo manager comes from the parameter base itself, even when it has no value tree
    // state to flush.
    params.getUndoManager().beginNewTransaction();
}

void flush (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
        flush (*params);
}

void begin (const juce::Component& inside)
{
    if (auto* params = paramBaseAbove (inside))
        begin (*params);
}

std::unique_ptr<juce::SliderParameterAttachment> attach (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId, juce::Slider& control)
{
    if (auto* parameter = state.getParameter (parameterId))
        return std::make_unique<juce::SliderParameterAttachment> (*parameter, control, nullptr);

    return nullptr;
}

std::unique_ptr<juce::ButtonParameterAttachment> attach (juce::AudioProcessorValueTreeState& state,
                                                         const juce::String& parameterId, juce::Button& control)
{
    if (auto* parameter = state.getParameter (parameterId))
        return std::make_unique<juce::ButtonParameterAttachment> (*parameter, control, nullptr);

    return nullptr;
}
} // namespace OrvUndoStep
