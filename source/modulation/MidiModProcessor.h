#pragma once

#include "modulation/ModAssignmentList.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Turns the pitch-bend and control-change assignment lists into MIDI on the sequencer's output
// channel, sending a value only when it differs from the one last sent. It evaluates no
// assignment yet, so it sends nothing.
class MidiModProcessor
{
public:
    static constexpr int numControllers = 128;

    MidiModProcessor();

    // Audio thread, only while the sequence runs; channel 1..16, events at samples 0..numSamples - 1.
    void processBlock (juce::MidiBuffer& midiOut,
                       juce::dsp::AudioBlock<float>& modSignalBlock,
                       ModAssignmentList& pitchBendList,
                       ModAssignmentList& ccList,
                       int channel,
                       int numSamples);

    // Forgets every value sent, so that the next evaluation sends again; called at each start.
    void resetLastSentValues() noexcept;

private:
    float lastPitchBend = -1.0f;
    std::array<int, numControllers> lastCcValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiModProcessor)
};
