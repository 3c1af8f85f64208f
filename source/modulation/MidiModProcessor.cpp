#include "modulation/MidiModProcessor.h"

MidiModProcessor::MidiModProcessor()
{
    resetLastSentValues();
}

void MidiModProcessor::processBlock (juce::MidiBuffer&,
                                     juce::dsp::AudioBlock<float>&,
                                     ModAssignmentList&,
                                     ModAssignmentList&,
                                     int,
                                     int)
{
}

void MidiModProcessor::resetLastSentValues() noexcept
{
    lastPitchBend = -1.0f;
    lastCcValues.fill (-1);
}
