/*
 * A sequencer panel that keeps the values, trees and recorder data it is built with, and takes the
 * block and position sources from the editor it sits in. Setting attachments does nothing, and
 * painting fills the panel with the theme's first colour.
 */
#include "pages/VuvEDO2_SeqPanelMain.h"

#include "editor/PluginEditor.h"

VuvEDO2_SeqPanelMain::VuvEDO2_SeqPanelMain (juce::AudioProcessorValueTreeState&, juce::Value& transposer,
                                            juce::ValueTree keyMap, juce::ValueTree midiBc, MidiRecData& recorderData)
    : transposerNote (transposer)
    , keyMapTree (keyMap)
    , midiBcTree (midiBc)
    , recorder (recorderData)
{
}

VuvEDO2_SeqPanelMain::~VuvEDO2_SeqPanelMain() = default;

// Binds no controls to the state.
void VuvEDO2_SeqPanelMain::setAttachments (juce::AudioProcessorValueTreeState&) {}

void VuvEDO2_SeqPanelMain::tryToGetDispSrcValue()
{
    // Only finds the editor once the panel is inside it; before that, blkPos and bcPos keep their
    // own values.
    if (auto* editor = findParentComponentOfClass<Vuvedo2AudioProcessorEditor>())
    {
        blkPos.referTo (editor->getBlkPosSrc());
        bcPos.referTo (editor->getBcPosSrc());
    }
}

// Copies the names; later changes to the caller's vector do not reach the panel.
void VuvEDO2_SeqPanelMain::setPitchDisp (std::vector<juce::String>& names) { pitchNames = names; }

void VuvEDO2_SeqPanelMain::updateMwToSlider (bool on) { mwToSlider = on; }

void VuvEDO2_SeqPanelMain::setMidiTriggerTrigNote (int note) { midiTriggerNote = note; }

void VuvEDO2_SeqPanelMain::paint (juce::Graphics& g) { g.fillAll (theme->colour (0)); }
