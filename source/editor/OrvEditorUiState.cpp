/*
 * Reads two remembered editor choices from "uistate". Missing or unusable values fall back to the
 * SEQ tab and the wheel switch off.
 */
#include "editor/OrvEditorUiState.h"

#include <cmath>

namespace OrvEditorUiState
{
int shownMainTab (const juce::ValueTree& uiState)
{
    const auto tab = (double) uiState.getProperty ("maintab", 0);
    return tab == 1.0 ? 1 : 0;
}

bool mouseWheelToSlider (const juce::ValueTree& uiState)
{
    const auto value = (double) uiState.getProperty ("mwtoslider", 0.0);
    return std::isfinite (value) && value > 0.0;
}
}
