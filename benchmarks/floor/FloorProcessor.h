/*
 * A baseline MIDI processor. It registers ParamLayout::numParams float parameters and stores the
 * sample rate in prepareToPlay. Each block it clears audio and MIDI, then, only while the host
 * reports playing, writes note-ons on sixteenths and note-offs halfway between them. Its state and
 * program methods do nothing.
 */
#pragma once

#include "params/ParamLayout.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <cmath>

// The floor the product is measured against: a bare MIDI processor with as many parameters as the
// product that sends sixteenths of note 60 (velocity 120, gate one half) while the host plays, and
// does nothing else.
class FloorProcessor : public juce::AudioProcessor
{
public:
    FloorProcessor()
        : juce::AudioProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo(), true))
    {
        // Parameter IDs run "p0", "p1", … with version hint 1, each ranging 0 to 1 with a default
        // of 0.5.
        for (int i = 0; i < ParamLayout::numParams; ++i)
            addParameter (new juce::AudioParameterFloat ({ "p" + juce::String (i), 1 }, "P" + juce::String (i), 0.0f,
                                                         1.0f, 0.5f));
    }

    void prepareToPlay (double newRate, int) override { rate = newRate; }
    void releaseResources() override {}

    using juce::AudioProcessor::processBlock;

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        // Cleared before any early return, so a stopped or absent host gets silence and no MIDI.
        audio.clear();
        midi.clear();

        auto* hostPlayHead = getPlayHead();
        if (hostPlayHead == nullptr)
            return;

        const auto position = hostPlayHead->getPosition();
        if (! position.hasValue() || ! position->getIsPlaying())
            return;

        const auto ppq = position->getPpqPosition().orFallback (0.0);
        // At 120 bpm and 48 kHz this is 60 / 120 × 48000 / 4 = 6000 samples per sixteenth; first
        // is the block start counted in sixteenths.
        const auto samplesPerSixteenth = 60.0 / position->getBpm().orFallback (120.0) * rate / 4.0;
        const auto first = ppq * 4.0;
        const auto n = audio.getNumSamples();

        // Also rejects NaN, since comparisons with NaN are false; a step that is not positive
        // would stop the sample offset from growing to reach the block end.
        if (! (samplesPerSixteenth > 0.0))
            return;

        // Note-ons on the sixteenths, note-offs half a sixteenth later, both inside this block.
        for (auto k = std::ceil (first * 2.0);; k += 1.0)
        {
            // k counts half sixteenths, and even k is a note-on. For example, with ppq 1.0, first
            // is 4 and k starts at 8: a note-on at sample 0, a note-off at sample 3000 (k = 9),
            // and then k = 10 lands at 6000, past a 512-sample block.
            const auto sample = (int) std::ceil ((k / 2.0 - first) * samplesPerSixteenth);
            if (sample >= n)
                break;
            if (sample >= 0)
                midi.addEvent (std::fmod (k, 2.0) == 0.0 ? juce::MidiMessage::noteOn (1, 60, (juce::uint8) 120)
                                                         : juce::MidiMessage::noteOff (1, 60),
                               sample);
        }
    }

    const juce::String getName() const override { return "Floor"; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

private:
    // Used until prepareToPlay supplies the host's rate.
    double rate = 48000.0;
};
