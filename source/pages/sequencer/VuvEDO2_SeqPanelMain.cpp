#include "pages/sequencer/VuvEDO2_SeqPanelMain.h"

#include "editor/OrvEditorHub.h"

VuvEDO2_SeqPanelMain::VuvEDO2_SeqPanelMain (juce::AudioProcessorValueTreeState&, juce::Value& transposer,
                                            juce::ValueTree keyMap, juce::ValueTree midiBc, MidiRecData& recorderData)
    : transposerNote (transposer)
    , keyMapTree (keyMap)
    , midiBcTree (midiBc)
    , recorder (recorderData)
{
}

VuvEDO2_SeqPanelMain::~VuvEDO2_SeqPanelMain() = default;

void VuvEDO2_SeqPanelMain::setAttachments (juce::AudioProcessorValueTreeState&) {}

void VuvEDO2_SeqPanelMain::tryToGetDispSrcValue()
{
    if (auto* hub = OrvEditorHub::findHub (*this))
    {
        blkPos.referTo (hub->getBlkPosSrc());
        bcPos.referTo (hub->getBcPosSrc());
    }
}

void VuvEDO2_SeqPanelMain::setPitchDisp (std::vector<juce::String>& names) { pitchNames = names; }

void VuvEDO2_SeqPanelMain::updateMwToSlider (bool on) { mwToSlider = on; }

void VuvEDO2_SeqPanelMain::setMidiTriggerTrigNote (int note) { midiTriggerNote = note; }

void VuvEDO2_SeqPanelMain::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }
