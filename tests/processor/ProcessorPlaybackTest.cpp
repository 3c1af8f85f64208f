/*
 * Drives the processor through the PlaybackRun harness, which feeds blocks of a chosen size
 * against a simulated play head and collects the emitted MIDI events with their absolute sample
 * positions. The tests cover the default pattern's timing, block-size independence, stopping, MIDI
 * thru, bypass, the MIDI channel setter across a restore, silent audio and allocation-free
 * processing. The last two tests cover how the prepared block size follows blocks that differ from
 * the announced one.
 */
#include "support/AllocationCounter.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

namespace
{
// A beat lasts 24000 samples at these rates, and a sixteenth is a quarter of that.
constexpr int samplesPerSixteenth = 6000; // 120 BPM at 48 kHz
} // namespace

TEST (ProcessorPlayback, DefaultPatternPlaysSixteenthsOfMiddleCOnChannelOne)
{
    PlaybackRun run (512);
    // Two seconds is four beats, which is sixteen sixteenths. Note-ons at or past sample 96000 are
    // removed so that exactly those sixteen steps are counted.
    run.run (48000 * 2);

    auto ons = run.noteOns();
    ons.erase (std::remove_if (ons.begin(), ons.end(), [] (const Event& e) { return e.sample >= 48000 * 2; }),
               ons.end());
    ASSERT_EQ (ons.size(), 16u);

    for (size_t i = 0; i < ons.size(); ++i)
    {
        // Each note-on must lie about 5.5 samples after its step's start, within 1.5 either way.
        // For example, step 3 must land between sample 18004 and 18007.
        EXPECT_NEAR ((double) ons[i].sample, (double) i * samplesPerSixteenth + 5.5, 1.5) << i;
        EXPECT_EQ (ons[i].message.getNoteNumber(), 60);
        EXPECT_EQ (ons[i].message.getChannel(), 1);
        EXPECT_EQ (ons[i].message.getVelocity(), 120);
    }

    // Gate 0.5: each note lasts half a step and ends before the next begins.
    std::vector<juce::int64> offs;
    for (const auto& e : run.events)
        if (e.message.isNoteOff())
            offs.push_back (e.sample);
    // Offs are paired with the filtered ons by index. The first 15 pairs must be 3000 samples
    // (half of 6000) apart, within 2.
    ASSERT_GE (offs.size(), 15u);
    for (size_t i = 0; i < 15; ++i)
        EXPECT_NEAR ((double) (offs[i] - ons[i].sample), samplesPerSixteenth / 2.0, 2.0) << i;
}

TEST (ProcessorPlayback, TheHostBlockSizeDoesNotMoveANoteByMoreThanASample)
{
    // Runs end on different samples, so only what comes well before the end is compared.
    constexpr juce::int64 compared = 48000 * 4;
    // The vector is taken by value and a trimmed copy is returned, so the caller's events stay
    // whole.
    auto eventsBefore = [] (std::vector<Event> events)
    {
        events.erase (
            std::remove_if (events.begin(), events.end(), [] (const Event& e) { return e.sample >= compared; }),
            events.end());
        return events;
    };

    // The default pattern, and fast steps (x4, eight steps, pitches and swing) of which several start in one
    // large host block.
    auto fastSteps = [] (Vuvedo2AudioProcessor& p)
    {
        p.setValueToValueTree (625, 1.6f);
        for (int block = 0; block < 4; ++block)
        {
            // Each of the four blocks spans 76 parameter indexes. Offsets 1 and 2 and the eight
            // offsets from 4 upward are set. Step s of block b gets (5s + b) mod 12; for example,
            // block 1 step 3 gets 16 mod 12 = 4.
            const auto base = 76 * block;
            p.setValueToValueTree (base + 1, 3.0f);
            p.setValueToValueTree (base + 2, 7.0f);
            for (int s = 0; s < 8; ++s)
                p.setValueToValueTree (base + 4 + s, (float) ((s * 5 + block) % 12));
        }
    };

    // Each configuration first runs at 512-sample blocks as the reference, then at 1, 7, 64 and
    // 4096. Every run is given the same length so that all cover the compared range fully.
    for (const bool fast : { false, true })
    {
        PlaybackRun reference (512);
        if (fast)
            fastSteps (reference.processor);
        reference.run (compared + 8192);
        const auto expected = eventsBefore (reference.events);

        for (int blockSize : { 1, 7, 64, 4096 })
        {
            PlaybackRun run (blockSize);
            if (fast)
                fastSteps (run.processor);
            run.run (compared + 8192);
            SCOPED_TRACE (std::to_string (blockSize) + (fast ? " fast" : " default"));
            run.events = eventsBefore (run.events);

            // The event counts must match exactly. Each position may differ by at most one sample,
            // and the note number and on/off kind must agree event by event in order.
            ASSERT_EQ (run.events.size(), expected.size());
            for (size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_NEAR ((double) run.events[i].sample, (double) expected[i].sample, 1.0) << i;
                EXPECT_EQ (run.events[i].message.getNoteNumber(), expected[i].message.getNoteNumber()) << i;
                EXPECT_EQ (run.events[i].message.isNoteOn(), expected[i].message.isNoteOn()) << i;
            }
        }
    }
}

TEST (ProcessorPlayback, StoppingEndsTheSoundingNoteAtTheEndOfTheBlock)
{
    PlaybackRun run (512);
    // Two 512-sample blocks cover samples 0 to 1023, which hold only the first step's note-on; the
    // second step is due near 6005.
    run.run (512 * 2);
    ASSERT_EQ (run.noteOns().size(), 1u);

    run.playHead.playing = false;
    run.run (512);
    ASSERT_FALSE (run.events.empty());
    EXPECT_TRUE (run.events.back().message.isNoteOff());
    // The third block covers samples 1024 to 1535. The note-off is expected on its last sample,
    // 512 * 3 - 1 = 1535, not at the start of the block in which the stop was seen.
    EXPECT_EQ (run.events.back().sample, 512 * 3 - 1);

    // A further second with the transport stopped must add no note-on.
    run.run (48000);
    EXPECT_EQ (run.noteOns().size(), 1u);
}

TEST (ProcessorPlayback, MidiThruMergesIncomingEventsAndOffDropsThem)
{
    juce::MidiBuffer input;
    // A controller on channel 3 at sample 100 cannot be mistaken for the pattern's notes on
    // channel 1.
    input.addEvent (juce::MidiMessage::controllerEvent (3, 20, 64), 100);

    auto countControllers = [] (const PlaybackRun& run)
    {
        int count = 0;
        for (const auto& e : run.events)
            count += e.message.isController() && e.message.getChannel() == 3 && e.sample == 100;
        return count;
    };

    PlaybackRun dropped (512);
    dropped.run (512, input);
    EXPECT_EQ (countControllers (dropped), 0);
    // With thru off the incoming controller is dropped, but the pattern still plays its first note
    // in this block.
    EXPECT_EQ (dropped.noteOns().size(), 1u);

    PlaybackRun merged (512);
    merged.processor.setMidiThru (true);
    merged.run (512, input);
    EXPECT_EQ (countControllers (merged), 1);
    EXPECT_EQ (merged.noteOns().size(), 1u);
}

TEST (ProcessorPlayback, AnEmptyBlockLeavesTheHostMidiAlone)
{
    Vuvedo2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    // A buffer with zero samples must return the host's MIDI untouched, here its single note-on,
    // rather than cleared or added to.
    juce::AudioBuffer<float> audio (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100), 0);

    p.processBlock (audio, midi);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (ProcessorPlayback, BypassSilencesTheOutputAndPassesIncomingMidiUnchanged)
{
    PlaybackRun run (512);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (2, 40, (juce::uint8) 100), 10);
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 1, 5), 300);

    // A wrapper's scratch buffer may hold anything, subnormals and huge values alike.
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (run.audio.getWritePointer (ch), ch == 0 ? 8.8e22f : 1.0e-40f, 512);

    run.processor.processBlockBypassed (run.audio, midi);

    EXPECT_EQ (run.audio.getMagnitude (0, 512), 0.0f);
    // The two incoming events must come back in their original order and at their original sample
    // positions.
    ASSERT_EQ (midi.getNumEvents(), 2);
    EXPECT_EQ ((*midi.begin()).getMessage().getNoteNumber(), 40);
    EXPECT_EQ ((*midi.begin()).samplePosition, 10);
    EXPECT_TRUE ((*std::next (midi.begin())).getMessage().isController());
    EXPECT_EQ ((*std::next (midi.begin())).samplePosition, 300);
}

TEST (ProcessorPlayback, TheMidiChannelSetterReachesTheNotesAlsoAfterARestore)
{
    const auto channelsOf = [] (const PlaybackRun& run)
    {
        std::vector<int> channels;
        for (const auto& e : run.events)
            if (e.message.isNoteOnOrOff())
                channels.push_back (e.message.getChannel());
        return channels;
    };

    PlaybackRun run (512);
    run.processor.setMidiCh (10);
    run.run (24000);
    ASSERT_FALSE (channelsOf (run).empty());
    for (const auto channel : channelsOf (run))
        EXPECT_EQ (channel, 10);

    juce::MemoryBlock state;
    run.processor.getStateInformation (state);

    // A host restore later than start-up keeps the channel of the session too.
    PlaybackRun restored (512);
    // Calling the first-load timer's callback by hand ends the first-load window, so the restore
    // below counts as a later host restore.
    restored.processor.timerCallback (Vuvedo2AudioProcessor::firstStateLoadTimer);
    restored.processor.setStateInformation (state.getData(), (int) state.getSize());
    restored.run (24000);
    ASSERT_FALSE (channelsOf (restored).empty());
    for (const auto channel : channelsOf (restored))
        EXPECT_EQ (channel, 10);
}

TEST (ProcessorPlayback, AudioOutputIsSilent)
{
    PlaybackRun run (512);
    // After zeroing, the buffer is filled with 0.25 so that a block which left the audio untouched
    // would show a nonzero magnitude.
    run.audio.applyGain (0.0f);
    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::fill (run.audio.getWritePointer (ch), 0.25f, 512);

    run.run (512);
    EXPECT_EQ (run.audio.getMagnitude (0, 512), 0.0f);
}

TEST (ProcessorPlayback, ProcessBlockAllocatesNothingAfterPrepare)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    for (int blockSize : { 1, 64, 512 })
    {
        PlaybackRun run (blockSize);
        // Reserving the event log keeps the harness's own vector from allocating during the
        // counted run. The first second of playback runs before counting starts.
        run.events.reserve (100000);
        run.run (48000);

        ScopedAllocationCounter counter;
        run.run (48000 * 4);
        EXPECT_EQ (counter.getCount(), 0) << blockSize;
    }
}

TEST (ProcessorPlayback, ALongerBlockThanAnnouncedIsPreparedOnceAndPlays)
{
    PlaybackRun run (64);
    juce::AudioBuffer<float> longBlock (2, 2048);
    juce::MidiBuffer midi;
    run.processor.processBlock (longBlock, midi);
    // A 2048-sample block, longer than the harness's block size, is expected to raise the prepared
    // maximum to 2048 and still produce the first step's note-on.
    EXPECT_EQ (run.processor.getProcessSpec().maximumBlockSize, 2048u);
    EXPECT_EQ (midi.getNumEvents(), 1);
}

TEST (ProcessorPlayback, SmallAnnouncedBlocksAreNotPreparedAgainInEveryBlock)
{
    Vuvedo2AudioProcessor p;
    p.prepareToPlay (48000.0, 4);
    // An announced size of 4 is expected to be prepared as 8. A later 6-sample block then fits
    // without preparing again, and only the 16-sample block raises the size, to exactly 16.
    EXPECT_EQ (p.getPreparedBlockSize(), 8);

    juce::AudioBuffer<float> audio (2, 6);
    juce::MidiBuffer midi;
    p.processBlock (audio, midi);
    EXPECT_EQ (p.getPreparedBlockSize(), 8);
    EXPECT_EQ (p.getProcessSpec().maximumBlockSize, 8u);

    audio.setSize (2, 16);
    p.processBlock (audio, midi);
    EXPECT_EQ (p.getPreparedBlockSize(), 16);
}
