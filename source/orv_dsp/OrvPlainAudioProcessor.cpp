/*
 * An audio processor with no buses that does nothing: processing, preparing, state and program
 * calls are empty, and the queries give an empty name, no MIDI, no editor, no tail and zero
 * programs, so code that needs a juce::AudioProcessor can hold one without a host.
 */
#include "orv_dsp/OrvPlainAudioProcessor.h"

OrvPlainAudioProcessor::OrvPlainAudioProcessor()
    : juce::AudioProcessor (BusesProperties())
{
}

OrvPlainAudioProcessor::~OrvPlainAudioProcessor() = default;

const juce::String OrvPlainAudioProcessor::getName() const { return {}; }
void OrvPlainAudioProcessor::prepareToPlay (double, int) {}
void OrvPlainAudioProcessor::releaseResources() {}
// Leaves the buffer and MIDI untouched; whatever the caller passed comes back as it went in.
void OrvPlainAudioProcessor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double OrvPlainAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OrvPlainAudioProcessor::acceptsMidi() const { return false; }
bool OrvPlainAudioProcessor::producesMidi() const { return false; }
juce::AudioProcessorEditor* OrvPlainAudioProcessor::createEditor() { return nullptr; }
bool OrvPlainAudioProcessor::hasEditor() const { return false; }
int OrvPlainAudioProcessor::getNumPrograms() { return 0; }
int OrvPlainAudioProcessor::getCurrentProgram() { return 0; }
void OrvPlainAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvPlainAudioProcessor::getProgramName (int) { return {}; }
void OrvPlainAudioProcessor::changeProgramName (int, const juce::String&) {}
void OrvPlainAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void OrvPlainAudioProcessor::setStateInformation (const void*, int) {}
