#include "editor/PluginEditor.h"
#include "processor/PluginProcessor.h"

// Defined beside the editor, so that the processor's own files stay free of the user interface.
juce::AudioProcessorEditor* Vuvedo2AudioProcessor::createEditor()
{
    return new Vuvedo2AudioProcessorEditor (*this, rootScaleHandler, transposeNoteValue, midiMapTree, midiRecData);
}

bool Vuvedo2AudioProcessor::hasEditor() const { return true; }
