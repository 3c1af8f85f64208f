/*
 * Evaluates the pitch-bend and controller rows at grid points spaced gridSamples apart, carried
 * across host blocks by gridCountdown. Each destination's rows are summed with clipping, quantised
 * to a 14-bit bend or a 7-bit controller value, and sent only when the value differs from the last
 * one sent. processBlock advances the grid once for both lists, so both see the same points. Pitch
 * bend is handled first, and when a list empties, the centre or mod-wheel reset goes out at the
 * block's last sample.
 */
#include "modulation/MidiModProcessor.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int modWheel = 1;

// Source 1..4 reads channel 0..3. A channel or sample out of range, or a non-finite sample, reads
// as 0, and the result is clipped to 0..1.
float signalAt (const juce::dsp::AudioBlock<float>& signal, int source, int sample) noexcept
{
    const auto channel = source - 1;

    if (! juce::isPositiveAndBelow (channel, (int) signal.getNumChannels())
        || ! juce::isPositiveAndBelow (sample, (int) signal.getNumSamples()))
        return 0.0f;

    const auto s = signal.getSample (channel, sample);
    return std::isfinite (s) ? juce::jlimit (0.0f, 1.0f, s) : 0.0f;
}

// With min 0.2, range 0.5 and depth 1, a signal of 1 gives 0.8 * 0.5 + 0.2 = 0.6 and a signal of 0
// gives 0.2.
float valueOf (const ModAssignment& a, float s) noexcept { return ((1.0f - a.min) * s * a.range + a.min) * a.depth; }
}

MidiModProcessor::MidiModProcessor() { resetLastSentValues(); }

void MidiModProcessor::centrePitchBend (juce::MidiBuffer& midiOut, int channel, int sample)
{
    // -1 means nothing has been sent since the last reset, so there is no bend to undo.
    if (lastPitchBend < 0 || lastPitchBend == pitchBendCentre)
        return;

    midiOut.addEvent (juce::MidiMessage::pitchWheel (juce::jlimit (1, 16, channel), pitchBendCentre), sample);
    lastPitchBend = pitchBendCentre;
}

void MidiModProcessor::processBlock (juce::MidiBuffer& midiOut, juce::dsp::AudioBlock<float>& modSignalBlock,
                                     const ModAssignmentList& pitchBendList, const ModAssignmentList& ccList, int channel,
                                     int numSamples)
{
    if (numSamples < 1)
        return;

    channel = juce::jlimit (1, 16, channel);
    // The sample of this block's first grid point.
    const auto firstPoint = gridCountdown;

    if (! pitchBendList.isEmpty() || ! ccList.isEmpty())
    {
        // For example, firstPoint 100 and 512 samples give (511 - 100) / 135 + 1 = 4 points (100,
        // 235, 370, 505) and a countdown of 100 + 540 - 512 = 128, which is 505 + 135 - 512. While
        // both lists are empty, the grid does not move.
        const auto pointsInBlock = firstPoint < numSamples ? (numSamples - 1 - firstPoint) / gridSamples + 1 : 0;
        gridCountdown = firstPoint + pointsInBlock * gridSamples - numSamples;
    }

    if (! pitchBendList.isEmpty())
    {
        processPbMod (midiOut, modSignalBlock, pitchBendList, channel, firstPoint, numSamples);
        pitchBendActive = true;
    }
    else if (pitchBendActive)
    {
        // Remembered as sent, so that the old value goes out again when a row brings it back.
        midiOut.addEvent (juce::MidiMessage::pitchWheel (channel, pitchBendCentre), numSamples - 1);
        lastPitchBend = pitchBendCentre;
        pitchBendActive = false;
    }

    if (! ccList.isEmpty())
    {
        // Ordered by controller, rows in order within one: an insertion sort, which keeps equal
        // controllers in row order and never allocates; only when the list changed.
        if (! ccSortedFrom.hasSameEntriesAs (ccList))
        {
            ccSortedFrom.copyEntriesFrom (ccList);
            ccWorkList.copyEntriesFrom (ccList);

            // upper_bound finds, in the sorted prefix, the first entry with a higher controller;
            // rotating moves the entry there, after any equal ones.
            for (auto it = ccWorkList.begin(); it != ccWorkList.end(); ++it)
                std::rotate (std::upper_bound (ccWorkList.begin(), it, *it,
                                               [] (const ModAssignment& a, const ModAssignment& b)
                                               { return a.target < b.target; }),
                             it, it + 1);
        }

        processCcMod (midiOut, modSignalBlock, ccWorkList, channel, firstPoint, numSamples);
    }
    else if (modWheelActive)
    {
        // Only the mod wheel is reset; other controllers keep the value last sent.
        midiOut.addEvent (juce::MidiMessage::controllerEvent (channel, modWheel, 0), numSamples - 1);
        lastCcValues[modWheel] = 0;
        modWheelActive = false;
    }
}

void MidiModProcessor::processPbMod (juce::MidiBuffer& midiOut, const juce::dsp::AudioBlock<float>& signal,
                                     const ModAssignmentList& list, int channel, int firstPoint, int numSamples)
{
    for (auto p = firstPoint; p < numSamples; p += gridSamples)
    {
        auto sum = 0.0f;

        // The clip applies after every row, so order matters: 0.8, 0.8 and -0.8 sum to 0.2, not
        // 0.8.
        for (const auto& a : list)
            sum = juce::jlimit (-1.0f, 1.0f, sum + valueOf (a, signalAt (signal, a.source, p)));

        const auto v = (int) std::floor (sum * 8191.99f);
        // Sum 1 gives 8191 + 8192 = 16383, sum -1 gives floor(-8191.99) = -8192 and so 0, and sum
        // 0.5 gives 4095 + 8192 = 12287.
        const auto value = v < -pitchBendCentre ? 0 : juce::jmin (v, pitchBendCentre - 1) + pitchBendCentre;

        if (value != lastPitchBend)
        {
            lastPitchBend = value;
            midiOut.addEvent (juce::MidiMessage::pitchWheel (channel, value), p);
        }
    }
}

void MidiModProcessor::processCcMod (juce::MidiBuffer& midiOut, const juce::dsp::AudioBlock<float>& signal,
                                     const ModAssignmentList& list, int channel, int firstPoint, int numSamples)
{
    for (auto p = firstPoint; p < numSamples; p += gridSamples)
    {
        // The list is sorted by controller, so each run of equal targets yields one value per grid
        // point.
        for (auto run = list.begin(); run != list.end();)
        {
            const auto controller = run->target;
            auto sum = 0.0f;

            for (; run != list.end() && run->target == controller; ++run)
                sum = juce::jlimit (0.0f, 1.0f, sum + valueOf (*run, signalAt (signal, run->source, p)));

            if (controller == modWheel)
                modWheelActive = true;

            // Sum 1 gives 127 and sum 0.5 gives floor(63.995) = 63.
            const auto value = juce::jlimit (0, 127, (int) std::floor (sum * 127.99f));

            if (value != lastCcValues[(size_t) controller])
            {
                lastCcValues[(size_t) controller] = value;
                midiOut.addEvent (juce::MidiMessage::controllerEvent (channel, controller, value), p);
            }
        }
    }
}

void MidiModProcessor::resetLastSentValues() noexcept
{
    // -1 never equals a computed value, so the first value of each destination is always sent.
    lastPitchBend = -1;
    lastCcValues.fill (-1);
}
