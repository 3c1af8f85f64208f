/*
 * Implements HostSession. The transport changes and MIDI input scheduled by transportAt and
 * midiInAt are kept sorted by sample, and run replays them block by block against a fresh
 * ScriptedTransport. blockEnd cuts each block short at the next transport change and at every
 * bypass edge, so these always fall on a block start, where run applies them. blockStarts walks
 * the same cuts without processing anything, and the block-size lists and their description are
 * shared by the session tests.
 */
#include "HostSession.h"

#include <algorithm>

namespace
{
template <typename List>
void insertInSampleOrder (List& list, typename List::value_type item)
{
    // upper_bound places an item after every item on the same sample, so items on one sample keep
    // the order they were added in.
    const auto later = std::upper_bound (list.begin(), list.end(), item.sample,
                                         [] (auto sample, const auto& other) { return sample < other.sample; });
    list.insert (later, std::move (item));
}
} // namespace

HostSession::HostSession (double rate, double bpm)
    : sampleRate (rate)
    , initialBpm (bpm)
{
}

void HostSession::transportAt (juce::int64 sample, TransportChange change)
{
    jassert (sample >= 0);
    insertInSampleOrder (changes, { sample, std::move (change) });
}

void HostSession::midiInAt (juce::int64 sample, const juce::MidiMessage& message)
{
    jassert (sample >= 0);
    insertInSampleOrder (midiIn, { sample, message });
}

void HostSession::bypassBetween (juce::int64 from, juce::int64 to)
{
    jassert (0 <= from && from < to);
    bypasses.emplace_back (from, to);
}

SessionResult HostSession::run (juce::AudioProcessor& processor, juce::int64 numSamples,
                                const std::vector<int>& blockSizes, bool bypassed) const
{
    jassert (! blockSizes.empty());
    // The buffer is allocated at the largest block size and only resized down for each block.
    const auto maxBlockSize = *std::max_element (blockSizes.begin(), blockSizes.end());
    const auto numChannels = juce::jmax (processor.getTotalNumInputChannels(), processor.getTotalNumOutputChannels());

    ScriptedTransport transport (sampleRate, initialBpm);
    transport.setPositionStyle (positionStyle);
    processor.setPlayHead (&transport);
    processor.prepareToPlay (sampleRate, maxBlockSize);

    juce::AudioBuffer<float> audio (numChannels, maxBlockSize);
    juce::MidiBuffer midi;
    SessionResult result;

    auto change = changes.begin();
    auto input = midiIn.begin();
    size_t blockIndex = 0;

    for (juce::int64 start = 0; start < numSamples;)
    {
        // Applies every change due at or before this block's start; because blockEnd stops blocks
        // at change samples, each change is applied exactly at its own sample.
        for (; change != changes.end() && change->sample <= start; ++change)
            change->apply (transport);

        // Every block, whether cut short or not, takes the next size of the cycle.
        const auto end = blockEnd (start, blockSizes[blockIndex++ % blockSizes.size()], numSamples);

        auto bypassedHere = bypassed;
        // A block is bypassed if run was asked to bypass or if its start lies in a bypass range;
        // blockEnd's cuts at the range edges make the whole block agree.
        for (const auto& [from, to] : bypasses)
            bypassedHere = bypassedHere || (from <= start && start < to);

        const auto n = (int) (end - start);

        midi.clear();

        // Offsets are relative to the block start; for example, an event at 4100 in the block from
        // 4096 gets offset 4. The same buffer then carries the processor's output.
        for (; input != midiIn.end() && input->sample < end; ++input)
            midi.addEvent (input->message, (int) (input->sample - start));

        // Sets this block's size without reallocating or keeping old content, and the fill below
        // then writes 0.5 everywhere.
        audio.setSize (numChannels, n, false, false, true);

        for (int ch = 0; ch < numChannels; ++ch)
            juce::FloatVectorOperations::fill (audio.getWritePointer (ch), 0.5f, n);

        // The transport reports this block's position to the processor, and advance moves it on
        // afterwards.
        transport.beginBlock (n);

        if (bypassedHere)
            processor.processBlockBypassed (audio, midi);
        else
            processor.processBlock (audio, midi);

        // Output offsets become absolute session samples.
        for (const auto metadata : midi)
            result.midiOut.push_back ({ start + metadata.samplePosition, metadata.getMessage() });

        for (int ch = 0; ch < numChannels; ++ch)
            result.peak = juce::jmax (result.peak, audio.getMagnitude (ch, 0, n));

        transport.advance (n);
        start = end;
    }

    // The play head is detached so that the processor holds no pointer to the local transport once
    // run returns.
    processor.releaseResources();
    processor.setPlayHead (nullptr);
    return result;
}

std::vector<juce::int64> HostSession::blockStarts (juce::int64 numSamples, const std::vector<int>& blockSizes) const
{
    jassert (! blockSizes.empty());
    std::vector<juce::int64> starts;
    size_t blockIndex = 0;

    for (juce::int64 start = 0; start < numSamples;)
    {
        starts.push_back (start);
        start = blockEnd (start, blockSizes[blockIndex++ % blockSizes.size()], numSamples);
    }

    return starts;
}

juce::int64 HostSession::blockEnd (juce::int64 start, int blockSize, juce::int64 numSamples) const
{
    auto end = std::min (numSamples, start + blockSize);

    // Finds the first change strictly after start; for example, start 0, block size 4096 and a
    // change at 1000 give an end of 1000.
    const auto change = std::upper_bound (changes.begin(), changes.end(), start,
                                          [] (auto sample, const auto& other) { return sample < other.sample; });
    if (change != changes.end())
        end = std::min (end, change->sample);

    // Only edges after start cut the block, so a block that begins on an edge runs on.
    for (const auto& [from, to] : bypasses)
        for (const auto edge : { from, to })
            if (edge > start)
                end = std::min (end, edge);

    return end;
}

const std::vector<std::vector<int>>& sessionBlockSizes()
{
    static const std::vector<std::vector<int>> sizes { { 1 },   { 7 },    { 64 },
                                                       { 512 }, { 4096 }, { 13, 500, 1, 4096, 77, 2 } };
    return sizes;
}

const std::vector<std::vector<int>>& sweepBlockSizes()
{
    static const std::vector<std::vector<int>> sizes { { 1 },   { 7 },    { 64 },   { 480 },
                                                       { 512 }, { 4096 }, { 8192 }, { 13, 500, 1, 4096, 77, 2 } };
    return sizes;
}

juce::String describeBlockSizes (const std::vector<int>& blockSizes)
{
    juce::StringArray sizes;
    for (const auto size : blockSizes)
        sizes.add (juce::String (size));
    return "block sizes " + sizes.joinIntoString (",");
}
