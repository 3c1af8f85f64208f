#include "pages/sequencer/OrvUndoStroke.h"

namespace OrvUndoStroke
{
namespace
{
// The state's only public way to move pending parameter values into its tree.
void flush (juce::AudioProcessorValueTreeState& state) { state.copyState(); }
}

void begin (juce::AudioProcessorValueTreeState& state)
{
    flush (state);

    if (state.undoManager != nullptr)
        state.undoManager->beginNewTransaction();
}

void end (juce::AudioProcessorValueTreeState& state) { flush (state); }
}
