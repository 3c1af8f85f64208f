#pragma once

#include <juce_data_structures/juce_data_structures.h>

// The editor's remembered choices in "uistate", read the way a damaged or hand-edited state cannot
// turn into a missing page or a wrong switch.
namespace OrvEditorUiState
{
// "maintab" as the tab to show: 1 shows MOD, anything else (absent, out of range, not a number) SEQ.
int shownMainTab (const juce::ValueTree& uiState);

// "mwtoslider" above 0 turns the mouse-wheel switch on.
bool mouseWheelToSlider (const juce::ValueTree& uiState);
}
