#include "pages/modulation/OrvMod2_StepLfoPanel.h"

OrvMod2_StepLfoPanel::OrvMod2_StepLfoPanel (int) {}

OrvMod2_StepLfoPanel::~OrvMod2_StepLfoPanel() = default;

void OrvMod2_StepLfoPanel::setAttachment (juce::AudioProcessorValueTreeState&, int) {}

void OrvMod2_StepLfoPanel::setPresetFolderPath (juce::String) {}

void OrvMod2_StepLfoPanel::tryToGetDispSrcValue() {}
