#include "pages/modulation/OrvMod2_GrxPanel.h"

OrvMod2_GrxPanel::OrvMod2_GrxPanel (juce::ValueTree&, int) {}

OrvMod2_GrxPanel::~OrvMod2_GrxPanel() = default;

void OrvMod2_GrxPanel::setAttachment (juce::AudioProcessorValueTreeState&, int) {}

void OrvMod2_GrxPanel::setPresetFolderPath (juce::String) {}

void OrvMod2_GrxPanel::tryToGetDispSrcValue() {}

void OrvMod2_GrxPanel::updateEnvDisp() {}
