#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int beat = 24000; // samples per beat at 120 BPM and 48 kHz
int blkDivide (int block) { return 76 * block + 1; }
int blkSize (int block) { return 76 * block + 2; }

struct ClockSetting
{
    int steps, multiplier;
};

// From a start at ppq the block plays its steps at once, every 1/(steps x multiplier) beat, up to the next
// chainer step on the next whole beat; from there on they follow the song's grid. Each note-on comes six
// samples after its step.
int expectedNoteOns (double startPpq, double endPpq, int stepsPerBeat)
{
    const auto nextBeat = std::ceil (startPpq - 1.0e-9);
    const auto sixSamples = 6.0 / beat;
    auto count = 0;

    for (int j = 0; startPpq + (double) j / stepsPerBeat < nextBeat - 1.0e-9; ++j)
        ++count;

    for (int k = 0; nextBeat + (double) k / stepsPerBeat + sixSamples < endPpq; ++k)
        ++count;

    return count;
}
} // namespace

TEST (StartPositionSweep, EveryStartPlaysPairedNotesInOrderAtEveryBlockSizeClockAndPositionStyle)
{
    std::vector<double> starts;
    for (int s = 0; s < 32; ++s)
        starts.push_back (s * 0.25);
    for (double offGrid : { 0.1, 1.37, 2.61, 5.9 })
        starts.push_back (offGrid);

    const ClockSetting clocks[] { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 4, 1 }, { 5, 1 }, { 3, 2 }, { 7, 1 }, { 4, 2 } };
    constexpr double runBeats = 1.25;

    for (auto style : { PositionStyle::exact, PositionStyle::summed })
    {
        for (int blockSize : { 1, 7, 128, 512, 4096 })
        {
            for (const auto& clock : clocks)
            {
                PlaybackRun run (blockSize);
                run.playHead.style = style;
                // The chainer plays blocks 1 to 4 in turn, a beat each.
                for (int block = 0; block < 4; ++block)
                {
                    run.processor.setValueToValueTree (blkSize (block), (float) (clock.steps - 1));
                    run.processor.setValueToValueTree (blkDivide (block), (float) (clock.multiplier - 1));
                }

                for (size_t i = 0; i < starts.size(); ++i)
                {
                    // Single-sample blocks are slow to run: every other start is enough there.
                    if (blockSize == 1 && i % 2 == 1)
                        continue;

                    const auto start = starts[i];
                    run.playHead.playing = false;
                    run.run (blockSize);
                    run.events.clear();

                    run.playHead.playing = true;
                    run.playHead.songSample = run.playHead.samplesAt (start);
                    const auto first = run.playHead.sample;
                    run.run ((juce::int64) (runBeats * beat));

                    std::vector<Event> inRun;
                    for (const auto& e : run.events)
                        if (e.sample < first + (juce::int64) (runBeats * beat))
                            inRun.push_back (e);

                    const auto what = ::testing::Message()
                        << "start " << start << ", block size " << blockSize << ", clock " << clock.steps << "x"
                        << clock.multiplier << ", style " << (int) style;
                    ASSERT_TRUE (everyNoteEndsOnce (run.events)) << what;

                    auto ons = 0;
                    for (const auto& e : inRun)
                        ons += e.message.isNoteOn();
                    ASSERT_EQ (ons, expectedNoteOns (start, start + runBeats, clock.steps * clock.multiplier)) << what;
                }
            }
        }
    }
}
