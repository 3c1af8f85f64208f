#pragma once

#include "modulation/ModAssignmentList.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_dsp/juce_dsp.h>

#include <array>

// Turns the pitch-bend and control-change assignment lists into MIDI on the sequencer's output
// channel. The assignments are evaluated on a grid of 135 samples that runs on across host blocks,
// and a value goes out only when it differs from the one last sent; when the last assignment of a
// list goes, a centred pitch bend or a mod wheel of 0 goes out once.
class MidiModProcessor
{
public:
    static constexpr int numControllers = 128;
    static constexpr int gridSamples = 135;
    static constexpr int pitchBendCentre = 8192;

    MidiModProcessor();

    // Audio thread, only while the sequence runs; channel 1..16, events at samples 0..numSamples - 1,
    // pitch bend before controllers at the same sample. Allocates nothing.
    void processBlock (juce::MidiBuffer& midiOut, juce::dsp::AudioBlock<float>& modSignalBlock,
                       const ModAssignmentList& pitchBendList, const ModAssignmentList& ccList, int channel,
                       int numSamples);

    // Forgets every value sent, so that the next evaluation sends again; called at each start.
    void resetLastSentValues() noexcept;

    // Sends a centred pitch bend at the sample when the last one sent was bent; it counts as sent.
    void centrePitchBend (juce::MidiBuffer& midiOut, int channel, int sample);

private:
    void processPbMod (juce::MidiBuffer& midiOut, const juce::dsp::AudioBlock<float>& signal,
                       const ModAssignmentList& list, int channel, int firstPoint, int numSamples);
    void processCcMod (juce::MidiBuffer& midiOut, const juce::dsp::AudioBlock<float>& signal,
                       const ModAssignmentList& list, int channel, int firstPoint, int numSamples);

    int gridCountdown = 0;
    ModAssignmentList ccWorkList { ModAssignmentList::Kind::controlChange };

    // The list that ccWorkList was sorted from: the matrix hands the same one over block after
    // block, which then needs no new sort.
    ModAssignmentList ccSortedFrom { ModAssignmentList::Kind::controlChange };
    bool pitchBendActive = false;
    bool modWheelActive = false;
    int lastPitchBend = -1;
    std::array<int, numControllers> lastCcValues;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiModProcessor)
};
