#include "processor/PluginProcessor.h"

#include <limits>

Vuvedo2AudioProcessor::Vuvedo2AudioProcessor()
    : AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
    firstStateLoad = true;

    paramStateReady = false;
    valueTreeState = std::make_unique<juce::AudioProcessorValueTreeState> (*this, &undoManager);
    makeMyParamState();
    paramStateReady = true;

    getSettingFile();

    startTimer (firstStateLoadTimer, 2000);
}

Vuvedo2AudioProcessor::~Vuvedo2AudioProcessor()
{
    updateAndSaveSettingFile();

    for (int id = 0; id < numTimers; ++id)
        stopTimer (id);
}

void Vuvedo2AudioProcessor::timerCallback (int timerId)
{
    stopTimer (timerId);

    if (timerId == firstStateLoadTimer)
        firstStateLoad = false;
}

void Vuvedo2AudioProcessor::parameterChanged (const juce::String&, float) {}

const juce::String Vuvedo2AudioProcessor::getName() const { return "ORV-KEL2"; }
void Vuvedo2AudioProcessor::prepareToPlay (double, int) {}
void Vuvedo2AudioProcessor::releaseResources() {}

void Vuvedo2AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals;
    buffer.clear();
    midi.clear();
}

void Vuvedo2AudioProcessor::processBlockBypassed (juce::AudioBuffer<float>&, juce::MidiBuffer&) {}
double Vuvedo2AudioProcessor::getTailLengthSeconds() const { return std::numeric_limits<double>::infinity(); }
bool Vuvedo2AudioProcessor::acceptsMidi() const { return true; }
bool Vuvedo2AudioProcessor::producesMidi() const { return true; }
bool Vuvedo2AudioProcessor::isMidiEffect() const { return false; }
juce::AudioProcessorEditor* Vuvedo2AudioProcessor::createEditor() { return nullptr; }
bool Vuvedo2AudioProcessor::hasEditor() const { return false; }
int Vuvedo2AudioProcessor::getNumPrograms() { return 1; }
int Vuvedo2AudioProcessor::getCurrentProgram() { return 0; }
void Vuvedo2AudioProcessor::setCurrentProgram (int) {}
const juce::String Vuvedo2AudioProcessor::getProgramName (int) { return {}; }
void Vuvedo2AudioProcessor::changeProgramName (int, const juce::String&) {}
void Vuvedo2AudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void Vuvedo2AudioProcessor::setStateInformation (const void*, int) {}

bool Vuvedo2AudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    const auto output = layouts.getMainOutputChannelSet();
    return (input.isDisabled() || input.size() == 0) && output.size() == 2;
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Vuvedo2AudioProcessor();
}
