#include "orv_dsp/OrvAudioProcBase.h"

OrvAudioProcBase::OrvAudioProcBase()
    : juce::AudioProcessor (BusesProperties())
{
}

OrvAudioProcBase::~OrvAudioProcBase() = default;

const juce::String OrvAudioProcBase::getName() const { return {}; }
void OrvAudioProcBase::prepareToPlay (double, int) {}
void OrvAudioProcBase::releaseResources() {}
void OrvAudioProcBase::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double OrvAudioProcBase::getTailLengthSeconds() const { return 0.0; }
bool OrvAudioProcBase::acceptsMidi() const { return false; }
bool OrvAudioProcBase::producesMidi() const { return false; }
juce::AudioProcessorEditor* OrvAudioProcBase::createEditor() { return nullptr; }
bool OrvAudioProcBase::hasEditor() const { return false; }
int OrvAudioProcBase::getNumPrograms() { return 0; }
int OrvAudioProcBase::getCurrentProgram() { return 0; }
void OrvAudioProcBase::setCurrentProgram (int) {}
const juce::String OrvAudioProcBase::getProgramName (int) { return {}; }
void OrvAudioProcBase::changeProgramName (int, const juce::String&) {}
void OrvAudioProcBase::getStateInformation (juce::MemoryBlock&) {}
void OrvAudioProcBase::setStateInformation (const void*, int) {}

void OrvAudioProcBase::prepare (juce::dsp::ProcessSpec&) {}
void OrvAudioProcBase::process (const juce::dsp::ProcessContextReplacing<float>&) {}

void OrvAudioProcBase::processBlock (juce::MidiBuffer&, juce::MidiBuffer&, OrvRootScaleHandler&,
                                     std::array<ModDisplayPair, 4>&, std::vector<std::tuple<int, int>>&,
                                     std::tuple<int, int>&, juce::Optional<juce::AudioPlayHead::PositionInfo>&, int&)
{
}

void OrvAudioProcBase::parameterChanged (const juce::String&, float) {}

void OrvAudioProcBase::setBpm (float newBpm) { bpm = newBpm; }
