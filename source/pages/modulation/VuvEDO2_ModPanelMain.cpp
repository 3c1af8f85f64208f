#include "pages/modulation/VuvEDO2_ModPanelMain.h"

VuvEDO2_ModPanelMain::VuvEDO2_ModPanelMain (juce::AudioProcessorValueTreeState&, juce::ValueTree& grx1,
                                            juce::ValueTree& grx2, juce::ValueTree& grx3, juce::ValueTree& grx4,
                                            juce::String stepLfoFolder, juce::String envelopeFolder)
    : grxTrees { grx1, grx2, grx3, grx4 }
    , stepLfoPresetFolder (stepLfoFolder)
    , envelopePresetFolder (envelopeFolder)
{
}

VuvEDO2_ModPanelMain::~VuvEDO2_ModPanelMain() = default;

void VuvEDO2_ModPanelMain::tabIndexIsChanged() {}

void VuvEDO2_ModPanelMain::updateTabState() {}

void VuvEDO2_ModPanelMain::updateGrxDisp() { ++envelopeReloads; }

void VuvEDO2_ModPanelMain::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }
