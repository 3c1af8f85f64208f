#pragma once

#include <juce_core/juce_core.h>

class Vuvedo2AudioProcessor;

// Loading and saving preset files for the processor; the editor adds the menus, the chooser, the
// messages and its timers around these.
namespace OrvPresetActions
{
// Loads the archive's state; only an accepted state makes the archive the current preset. The preset
// name comes from the state.
bool loadPresetFile (Vuvedo2AudioProcessor& processor, const juce::File& archive);

// Writes the processor's state, named after the archive, over the archive. Only a complete write makes
// the archive the current preset and its name the preset name; a failed one changes neither.
bool savePresetTo (Vuvedo2AudioProcessor& processor, const juce::File& archive);

// The archive "Save" writes over: the current preset's, or none (then Save is Save As).
juce::File saveTarget (const Vuvedo2AudioProcessor& processor);

// The folder the Save As chooser opens at: the last one saved to, else the preset folder.
juce::File saveAsStartFolder (const Vuvedo2AudioProcessor& processor);
}
