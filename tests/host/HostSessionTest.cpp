/*
 * Tests HostSession with ProbeProcessor, which records the size, position and MIDI offsets of
 * every block it is given and passes its MIDI input through. The tests check that input reaches
 * the right block at in-range offsets and comes back at its absolute sample. They check that
 * output offsets and the peak become session results. They also check that every sessionBlockSizes
 * list reports, at the start of each block, the same transport position that single-sample blocks
 * report at that sample.
 */
#include "HostSession.h"
#include "support/SilentProcessor.h"

#include <gtest/gtest.h>

namespace
{
// A processor that notes what the host gave it in each block, passes the incoming MIDI on and, when asked,
// marks the last sample of each block with a note and a loud sample.
class ProbeProcessor : public SilentProcessor
{
public:
    struct Block
    {
        int numSamples;
        juce::int64 timeInSamples;
        double ppq;
        bool playing;
        bool looping;
        bool eventsInsideBlock;
    };

    explicit ProbeProcessor (bool markBlockEndsToUse = false)
        : SilentProcessor (BusesProperties().withOutput ("Output", juce::AudioChannelSet::stereo()))
        , markBlockEnds (markBlockEndsToUse)
    {
    }

    void processBlock (juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override
    {
        const auto n = audio.getNumSamples();
        // The play head is the transport that run installs, and its time and ppq are dereferenced
        // without a check.
        const auto position = getPlayHead()->getPosition();
        auto inside = true;

        // Any event whose offset lies outside 0 to n - 1 marks the block.
        for (const auto metadata : midi)
            inside = inside && metadata.samplePosition >= 0 && metadata.samplePosition < n;

        blocks.push_back ({ n, *position->getTimeInSamples(), *position->getPpqPosition(), position->getIsPlaying(),
                            position->getIsLooping(), inside });
        // Clearing means the peak can come only from the marks below.
        audio.clear();

        if (markBlockEnds)
        {
            // Marks the block's last sample; the MIDI input stays in the buffer alongside this
            // mark, so it also comes back as output.
            midi.addEvent (juce::MidiMessage::noteOn (2, 64, (juce::uint8) 1), n - 1);
            // Channel 1 is the second stereo channel, and the magnitude of -0.25 gives a peak of
            // 0.25.
            audio.setSample (1, n - 1, -0.25f);
        }
    }

    std::vector<Block> blocks;

    const juce::String getName() const override { return "Probe"; }
    // run calls prepareToPlay, so blocks holds only the latest run.
    void prepareToPlay (double, int) override { blocks.clear(); }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return true; }

private:
    const bool markBlockEnds;
};
} // namespace

TEST (HostSession, MidiInputReachesTheBlockHoldingItsSampleAtTheRightOffset)
{
    // Events on and around the block edges of every block size, several on one sample.
    const NoteList input {
        { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 0, juce::MidiMessage::controllerEvent (1, 1, 5) },
        { 6, juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0) },
        { 7, juce::MidiMessage::pitchWheel (3, 0) },
        { 63, juce::MidiMessage::noteOn (16, 0, (juce::uint8) 127) },
        { 64, juce::MidiMessage::noteOff (16, 0, (juce::uint8) 64) },
        { 4095, juce::MidiMessage::controllerEvent (2, 123, 0) },
        { 4096, juce::MidiMessage::pitchWheel (3, 16383) },
        { 9999, juce::MidiMessage::noteOn (1, 127, (juce::uint8) 1) },
    };

    HostSession session;
    for (const auto& event : input)
        session.midiInAt (event.sample, event.message);

    for (const auto& blockSizes : sessionBlockSizes())
    {
        SCOPED_TRACE (describeBlockSizes (blockSizes));
        ProbeProcessor probe;
        const auto result = session.run (probe, 10000, blockSizes);

        // The probe passes input through, so the output must equal the input.
        EXPECT_TRUE (sameEvents (input, result.midiOut));

        juce::int64 total = 0;
        for (size_t i = 0; i < probe.blocks.size(); ++i)
        {
            // With no transport changes, no block is cut: each takes its size from the cycle, and
            // the last is trimmed to what remains of 10000.
            EXPECT_EQ (probe.blocks[i].numSamples,
                       std::min<juce::int64> (blockSizes[i % blockSizes.size()], 10000 - total));
            EXPECT_TRUE (probe.blocks[i].eventsInsideBlock) << "block " << i;
            total += probe.blocks[i].numSamples;
        }
        EXPECT_EQ (total, 10000);
    }
}

TEST (HostSession, RecordsOutputAtBlockStartPlusOffsetAndThePeak)
{
    HostSession session;

    for (const auto& blockSizes : sessionBlockSizes())
    {
        SCOPED_TRACE (describeBlockSizes (blockSizes));
        ProbeProcessor probe (true);
        const auto result = session.run (probe, 5000, blockSizes);

        NoteList blockEnds;
        juce::int64 end = 0;
        for (const auto& block : probe.blocks)
        {
            end += block.numSamples;
            blockEnds.push_back ({ end - 1, juce::MidiMessage::noteOn (2, 64, (juce::uint8) 1) });
        }

        // Only the marks come back, at each block's last absolute sample, since no MIDI input was
        // scheduled.
        EXPECT_TRUE (sameEvents (blockEnds, result.midiOut));
        EXPECT_EQ (result.peak, 0.25f);
    }

    // A processor that leaves the host's buffer alone shows the fill value.
    struct Untouched : ProbeProcessor
    {
        void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    } untouched;
    // Untouched skips clearing, so the 0.5 fill shows as the peak.
    EXPECT_EQ (session.run (untouched, 100, { 64 }).peak, 0.5f);
}

TEST (HostSession, TransportChangesLandOnTheSameSampleAtEveryBlockSize)
{
    // Count-in, start, tempo change, loop with wraps, stop, relocation and a restart.
    HostSession session (48000.0, 120.0);
    session.transportAt (0, [] (auto& t) { t.locate (-2.0); });
    session.transportAt (1000, [] (auto& t) { t.play(); });
    session.transportAt (70000, [] (auto& t) { t.setTempo (137.0); });
    session.transportAt (90000,
                         [] (auto& t)
                         {
                             t.setLoop (2.0, 3.0);
                             t.setLooping (true);
                         });
    session.transportAt (200003, [] (auto& t) { t.stop(); });
    session.transportAt (210000, [] (auto& t) { t.locate (33.25); });
    session.transportAt (220000, [] (auto& t) { t.play(); });
    constexpr juce::int64 length = 250000;

    // Single-sample blocks give the position at every sample; any other block size must report the same
    // position at the start of each of its blocks.
    ProbeProcessor reference;
    // Single-sample blocks make block i start at sample i, so reference.blocks can be indexed by
    // sample.
    session.run (reference, length, { 1 });
    ASSERT_EQ (reference.blocks.size(), (size_t) length);

    auto wraps = 0;
    for (size_t i = 1; i < reference.blocks.size(); ++i)
        wraps += reference.blocks[i].timeInSamples < reference.blocks[i - 1].timeInSamples ? 1 : 0;
    EXPECT_EQ (wraps, 5); // the one-beat loop at 137 bpm, from its first end until the stop
    EXPECT_TRUE (reference.blocks[95000].looping);
    // Before play at sample 1000, the transport stands at -2 ppq.
    EXPECT_LT (reference.blocks[999].ppq, 0.0);

    for (const auto& blockSizes : sessionBlockSizes())
    {
        SCOPED_TRACE (describeBlockSizes (blockSizes));
        ProbeProcessor probe;
        session.run (probe, length, blockSizes);

        juce::int64 start = 0;
        for (const auto& block : probe.blocks)
        {
            const auto& expected = reference.blocks[(size_t) start];
            ASSERT_EQ (block.timeInSamples, expected.timeInSamples) << "block at " << start;
            // Positions are compared exactly, not within a tolerance.
            ASSERT_EQ (block.ppq, expected.ppq) << "block at " << start;
            ASSERT_EQ (block.playing, expected.playing) << "block at " << start;
            ASSERT_EQ (block.looping, expected.looping) << "block at " << start;
            start += block.numSamples;
        }
    }
}
