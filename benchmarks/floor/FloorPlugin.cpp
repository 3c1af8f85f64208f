/*
 * Entry point handing the host a new FloorProcessor per instance.
 */
#include "FloorProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new FloorProcessor(); }
