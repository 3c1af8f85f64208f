/*
 * Gives each virtual of the engine base an empty default body, so a derived engine overrides only
 * the calls it uses; setBpm alone keeps state, storing the tempo in the protected bpm field.
 */
#include "orv_dsp/OrvAudioProcBase.h"

OrvAudioProcBase::OrvAudioProcBase() = default;
OrvAudioProcBase::~OrvAudioProcBase() = default;

void OrvAudioProcBase::prepare (juce::dsp::ProcessSpec&) {}
void OrvAudioProcBase::process (const juce::dsp::ProcessContextReplacing<float>&) {}

void OrvAudioProcBase::processBlock (juce::MidiBuffer&, juce::MidiBuffer&, OrvRootScaleHandler&,
                                     std::array<ModDisplayPair, 4>&, std::vector<std::tuple<int, int>>&,
                                     std::tuple<int, int>&, juce::Optional<juce::AudioPlayHead::PositionInfo>&, int&)
{
}

void OrvAudioProcBase::parameterChanged (const juce::String&, float) {}

void OrvAudioProcBase::setBpm (float newBpm) { bpm = newBpm; }
