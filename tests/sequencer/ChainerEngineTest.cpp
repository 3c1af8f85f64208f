/*
 * Tests a chainer engine, which picks a block and a snapshot from the model at each step and
 * reports the sample where the step begins. It uses two drivers. ChainerHost turns a transport
 * into song positions, loop-wrap samples and loop-hold flags, and plays whole spans in host
 * blocks, collecting at most one Report per block; a one-sample run compared with runs in larger
 * blocks shows whether block size moves any step. EngineRig calls the engine one block at a time
 * at chosen song positions, so single answers can be checked: block choice, snapshots, start
 * offsets, on/off and trigger states, the speed-change flag and damaged model values. A last test
 * counts heap allocations over thousands of varied blocks.
 */
#include "sequencer/SeqDirection.h"
#include "sequencer/VuvEDO2_BcEngine.h"

#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

namespace
{
// One step answer collected by ChainerHost::play: the absolute sample of the reported offset, the
// playhead value after that block, and the block and snapshot the engine answered, where -1 means
// none.
struct Report
{
    juce::int64 sample;
    int step;
    int block;
    int snapshot;
};

// Host transport in beats: startBeat is the song position of sample 0, and the loop runs from
// loopStart up to loopEnd.
struct Transport
{
    // 32768 Hz at 240 bpm: 8192 samples per beat, and every phase of the clock is exact.
    double sampleRate = 32768.0;
    double bpm = 240.0;
    double startBeat = 0.0;
    double loopStart = 0.0;
    double loopEnd = 0.0; // no loop unless above loopStart
};

// Samples per beat of the default Transport (32768 * 60 / 240), so beat b starts at sample b *
// exactBeat.
constexpr double exactBeat = 8192.0;

// Plays a transport through a chainer engine in host blocks of one size, and does around it
// what the main engine does: the song position of each block, the sample of the loop wrap,
// the loop hold, the host-sync flag and the re-phase to the loop start.
class ChainerHost
{
public:
    // Each host is prepared for its own largest block and seeded with 7, so hosts given the same
    // transport and pattern differ only in how they split the samples.
    ChainerHost (Transport t, int maxBlockSize)
        : transport (t)
        , engine (model, playhead)
    {
        juce::dsp::ProcessSpec spec { t.sampleRate, (juce::uint32) maxBlockSize, 2 };
        engine.prepare (spec);
        engine.setBpm (t.bpm);
        engine.setRandomSeed (7);
    }

    bool looping() const { return transport.loopEnd > transport.loopStart; }

    // At 240 bpm and 32768 Hz one sample is 1/8192 beat. Once looping and past the loop end the
    // position folds back: with a loop from 0 to 8, sample 9 * 8192 gives 9, folded to 1.
    // Positions before a late loop start are left as they are.
    double songPosition (juce::int64 sample) const
    {
        auto ppq = transport.startBeat + (double) sample * transport.bpm / (60.0 * transport.sampleRate);

        if (looping() && ppq >= transport.loopEnd)
            ppq = transport.loopStart + std::fmod (ppq - transport.loopStart, transport.loopEnd - transport.loopStart);

        return ppq;
    }

    BcStepInfo processBlock (juce::int64 start, int n)
    {
        // Only the block's first sample is mapped; a loop end inside the block is passed
        // separately as the wrap index.
        const auto p = songPosition (start);
        auto wrap = -1;

        // handleLoop runs only for blocks that start inside the loop, so the lead-in before a late
        // loop start never sets the hold or a wrap.
        if (looping() && transport.loopStart <= p && p <= transport.loopEnd)
            handleLoop (p, wrap, n);

        auto notesOff = false;
        std::tuple<int, int> key { -1, -1 };
        // Always started, with no start offset and no chainer key; wrap stays -1 unless handleLoop
        // found the loop end in or at this block.
        return engine.processBlock (midi, true, p, 0, trig, key, notesOff, wrap, loopHold, n);
    }

    // Splits numSamples into blocks of blockSize with a shorter last block (81920 in blocks of
    // 4096 gives 20 full blocks). At most one Report is kept per block because BcStepInfo carries
    // a single offset, so steps closer together than a block could not all be recorded.
    std::vector<Report> play (juce::int64 numSamples, int blockSize)
    {
        std::vector<Report> reports;

        for (juce::int64 start = 0; start < numSamples; start += blockSize)
        {
            const auto n = (int) std::min<juce::int64> (blockSize, numSamples - start);
            const auto info = processBlock (start, n);

            if (info.offset >= 0)
                reports.push_back ({ start + info.offset, playhead.get(), info.block, info.snapshot });
        }

        return reports;
    }

    Transport transport;
    BcData model;
    OrvAtomicPlayhead playhead;
    VuvEDO2_BcEngine engine;
    MidiTrigState trig { -1, false };
    juce::MidiBuffer midi;
    // Wraps handleLoop placed inside a block and wraps found on a block boundary; the loop test
    // sums both and expects each kind to occur.
    int wrapsInsideBlocks = 0;
    int wrapsOnBoundaries = 0;

private:
    // Decides the wrap index and the hold from the block's start position p and its length n. d is
    // beats per sample, so end is the position just after the block, and a block ending within
    // 0.05 beats of the loop end, or past it, starts the hold. While holding, a block whose end
    // folds to at or below the last start has crossed the end: the first k with p + k * d past
    // loopEnd, capped at n - 1, is the wrap, and the step clock is synced to loopStart.
    void handleLoop (double p, int& wrap, int n)
    {
        const auto d = 1.0 / (transport.sampleRate / (transport.bpm / 60.0));
        const auto end = p + n * d;

        if (transport.loopEnd - end < 0.05)
            loopHold = true;

        if (loopHold)
        {
            if (std::fmod (end, transport.loopEnd) <= lastLoopPpq && n > 0)
            {
                // With a loop from 0 to 8 in blocks of 7, the block at sample 65534 has p = 65534
                // / 8192 and its end folds to 5 / 8192. k = 2 lands exactly on 8 and k = 3 is the
                // first past it, so wrap = 3.
                for (int k = 1; k <= n; ++k)
                {
                    if (p + k * d > transport.loopEnd)
                    {
                        wrap = std::min (k, n - 1);
                        loopHold = false;
                        engine.getStepClock().syncToHost (transport.loopStart);
                        ++wrapsInsideBlocks;
                        break;
                    }
                }
            }

            // A block that starts at or before the previous block's start was folded back by
            // songPosition at its first sample, so the wrap is its sample 0. With blocks of 4096
            // on a loop from 0 to 8, the block at 61440 (p = 7.5) ends exactly on 8, so no k
            // passes 8; the next block starts at p = 0, below 7.5.
            if (wrap == -1 && lastLoopPpq >= p)
            {
                wrap = 0;
                loopHold = false;
                ++wrapsOnBoundaries;
            }

            // The hold never survives a block that starts within half a beat of the loop start.
            if (p - transport.loopStart < 0.5)
                loopHold = false;
        }

        // Sync is requested in every block starting more than 0.2 beats before the loop end; in
        // the last 0.2 beats it is not requested here.
        if (transport.loopEnd - p > 0.2)
            engine.getStepClock().setSyncPending (true);

        // Kept as a float for the next block's comparisons. It starts at -1, below every loop
        // position used here, so the first looped block never counts as a wrap.
        lastLoopPpq = (float) p;
    }

    // Set near the loop end and carried across blocks until a wrap clears it; it is also passed to
    // the engine with every block.
    bool loopHold = false;
    float lastLoopPpq = -1.0f;
};

// Chainer settings written into snapshot 0: a step lasts 1 << speed beats, and size is the number
// of steps played.
struct Pattern
{
    int speed = 0;
    int dir = seqDirForward;
    int size = 8;
};

// Step k plays block k mod 11 (8 random, 9 and 10 none) in snapshot k mod 9.
void setPattern (BcData& model, Pattern p)
{
    auto& snap = model.snaps[0];
    snap.seqSpd = p.speed;
    snap.seqDir = p.dir;
    // The model stores the last step index, so 8 steps are stored as 7.
    snap.seqSize = p.size - 1;

    // Every step of the snapshot is filled, not only the first size, so whatever step the engine
    // plays has a predictable block and snapshot.
    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
    {
        snap.stpBlk[k] = (int) (k % 11);
        snap.stpSnap[k] = (int) (k % 9);
    }
}

// Formats report i for failure messages, or "none" when one run has fewer reports than the other.
std::string describe (const std::vector<Report>& reports, size_t i)
{
    if (i >= reports.size())
        return "none";

    const auto& r = reports[i];
    return "sample " + std::to_string (r.sample) + ", step " + std::to_string (r.step) + ", block "
        + std::to_string (r.block) + ", snapshot " + std::to_string (r.snapshot);
}

// An engine driven by hand, one block at a time, at 48 kHz and 120 bpm.
class EngineRig
{
public:
    // Prepared for blocks of up to 512 samples; at 48 kHz and 120 bpm a beat is 24000 samples.
    EngineRig()
        : engine (model, playhead)
    {
        juce::dsp::ProcessSpec spec { 48000.0, 512, 2 };
        engine.prepare (spec);
        engine.setBpm (120.0);
    }

    // Each call is a separate host block at song position ppq, and nothing ties one call's
    // position to the next, so a test can jump or repeat positions. The key goes in the first slot
    // of the key pair. notesOff is reset first so it shows only this block's answer, and no loop
    // wrap or hold is passed.
    BcStepInfo run (double ppq, int n = 512, bool started = true, int key = -1, int startOffset = 0)
    {
        std::tuple<int, int> keys { key, -1 };
        notesOff = false;
        return engine.processBlock (midi, started, ppq, startOffset, trig, keys, notesOff, -1, false, n);
    }

    BcData model;
    OrvAtomicPlayhead playhead;
    VuvEDO2_BcEngine engine;
    MidiTrigState trig { -1, false };
    juce::MidiBuffer midi;
    bool notesOff = false;
};
}

TEST (ChainerEngine, SameStepsAtTheSameSamplesForAnyHostBlockSize)
{
    struct Case
    {
        std::string name;
        Pattern pattern;
        Transport transport;
        double beats;
    };

    Transport realistic;
    realistic.sampleRate = 48000.0;
    realistic.bpm = 120.0;

    Transport acrossCycleEnd;
    acrossCycleEnd.startBeat = 58.0;

    Transport loop;
    loop.loopEnd = 8.0;

    // In blocks of 4096 its last step begins, in every pass, in a block that ends just before
    // the loop end, one that the main engine already marks as the loop's last moments.
    Transport offGridLoop;
    offGridLoop.startBeat = 0.25;
    offGridLoop.loopStart = 0.28125;
    offGridLoop.loopEnd = 8.28125;

    Transport lateLoop;
    lateLoop.loopStart = 2.0;
    lateLoop.loopEnd = 11.0;

    const std::vector<Case> cases {
        { "forward, 8 steps", { 0, seqDirForward, 8 }, {}, 10.0 },
        { "backward, 5 steps, two beats a step", { 1, seqDirBackward, 5 }, {}, 12.0 },
        { "pendulum, 7 steps", { 0, seqDirPendulum, 7 }, {}, 10.0 },
        { "pendulum repeating its ends, 4 steps", { 0, seqDirPendulumRepeat, 4 }, {}, 10.0 },
        { "random steps", { 0, seqDirRandom, 6 }, {}, 10.0 },
        { "shuffled order across the clock's cycle end", { 0, seqDirRandomOrder, 12 }, acrossCycleEnd, 10.0 },
        { "48 kHz at 120 bpm", { 0, seqDirForward, 16 }, realistic, 4.0 },
        { "host loop, 5 steps", { 0, seqDirForward, 5 }, loop, 20.0 },
        { "host loop ending between steps", { 0, seqDirForward, 5 }, offGridLoop, 20.0 },
        { "host loop off the cycle start, shuffled", { 0, seqDirRandomOrder, 6 }, lateLoop, 20.0 },
    };

    for (const auto& c : cases)
    {
        // 10 beats at 32768 Hz and 240 bpm give 81920 samples.
        const auto numSamples = (juce::int64) (c.beats * 60.0 * c.transport.sampleRate / c.transport.bpm);

        // The one-sample run is the reference that every larger block size must reproduce.
        ChainerHost reference (c.transport, 1);
        setPattern (reference.model, c.pattern);
        const auto expected = reference.play (numSamples, 1);

        // Guards against an empty reference: at least one report per step, less one. For example,
        // 12 beats of two-beat steps need 5.
        ASSERT_GE (expected.size(), (size_t) (c.beats / (1 << c.pattern.speed)) - 1) << c.name;

        // 6 and 7 do not divide a beat of 8192 samples, so steps and loop ends fall inside blocks.
        // 4096 puts whole beats of the 32768 Hz cases on block boundaries.
        for (auto blockSize : { 6, 7, 64, 512, 4096 })
        {
            ChainerHost host (c.transport, blockSize);
            setPattern (host.model, c.pattern);
            const auto reports = host.play (numSamples, blockSize);
            const auto name = c.name + ", blocks of " + std::to_string (blockSize);

            EXPECT_EQ (reports.size(), expected.size()) << name;

            // Walks the longer list so a missing or extra report fails with its description. One
            // sample of drift is allowed; step, block and snapshot must match exactly.
            for (size_t i = 0; i < std::max (reports.size(), expected.size()); ++i)
            {
                const auto same = i < reports.size() && i < expected.size()
                    && std::abs (reports[i].sample - expected[i].sample) <= 1 && reports[i].step == expected[i].step
                    && reports[i].block == expected[i].block && reports[i].snapshot == expected[i].snapshot;

                ASSERT_TRUE (same) << name << ", report " << i << ": " << describe (reports, i) << " instead of "
                                   << describe (expected, i);
            }
        }
    }
}

TEST (ChainerEngine, LoopWrapRestartsAtTheLoopStartOncePerPass)
{
    struct Case
    {
        std::string name;
        Pattern pattern;
        int loopStartStep;
        int loopEndStep;
    };

    // Chainer sizes that do not divide the loop: every pass must repeat the steps of the
    // song positions it plays.
    const std::vector<Case> cases {
        { "loop of 8 steps, 5 steps", { 0, seqDirForward, 5 }, 0, 8 },
        { "loop from step 2 to 10, 3 steps", { 0, seqDirForward, 3 }, 2, 10 },
        { "loop of two-beat steps 1 to 5, backward, 3 steps", { 1, seqDirBackward, 3 }, 1, 5 },
    };

    int wrapsInsideBlocks = 0;
    int wrapsOnBoundaries = 0;

    for (const auto& c : cases)
    {
        // Speed 1 gives two-beat steps of 16384 samples.
        const auto stepBeats = (double) (1 << c.pattern.speed);
        const auto stepSamples = (juce::int64) (stepBeats * exactBeat);

        Transport transport;
        transport.loopStart = c.loopStartStep * stepBeats;
        transport.loopEnd = c.loopEndStep * stepBeats;

        // The step expected at a step position. Forward steps cycle through size and backward ones
        // count down from size - 1, so size 3 gives 2, 1, 0, 2 for positions 0 to 3.
        const auto stepAt = [&] (int position)
        {
            const auto k = position % c.pattern.size;
            return c.pattern.dir == seqDirBackward ? c.pattern.size - 1 - k : k;
        };

        // A step's report comes four samples after its position begins, a loop start's six.
        std::vector<Report> expected;
        // One loop pass in samples. The run covers the lead-in up to the loop end plus two and a
        // half passes; for the first case that is 65536 + 131072 + 32768 = 229376.
        const auto passSamples = (c.loopEndStep - c.loopStartStep) * stepSamples;
        const auto numSamples = c.loopEndStep * stepSamples + 2 * passSamples + passSamples / 2;

        // The first time through, every step position up to the loop end reports in turn,
        // including positions before a late loop start.
        for (int k = 0; k < c.loopEndStep; ++k)
            expected.push_back ({ k * stepSamples + 4, stepAt (k), 0, 0 });

        // Each pass restarts at the loop start's step, and numSamples cuts off the last pass. The
        // first case adds passes at 65536, 131072 and 196608, the last reaching loop positions 1
        // to 3 only: 28 reports in all.
        for (auto wrap = c.loopEndStep * stepSamples; wrap < numSamples; wrap += passSamples)
        {
            expected.push_back ({ wrap + 6, stepAt (c.loopStartStep), 0, 0 });

            for (int k = c.loopStartStep + 1;
                 k < c.loopEndStep && wrap + (k - c.loopStartStep) * stepSamples < numSamples; ++k)
                expected.push_back ({ wrap + (k - c.loopStartStep) * stepSamples + 4, stepAt (k), 0, 0 });
        }

        // 4096 puts the loop ends of these cases on block boundaries and 1000 does not, so both
        // wrap kinds get played; each host's wrap counts add to the totals.
        for (auto blockSize : { 1, 6, 7, 64, 512, 1000, 4096 })
        {
            ChainerHost host (transport, blockSize);
            setPattern (host.model, c.pattern);
            const auto reports = host.play (numSamples, blockSize);
            const auto name = c.name + ", blocks of " + std::to_string (blockSize);

            wrapsInsideBlocks += host.wrapsInsideBlocks;
            wrapsOnBoundaries += host.wrapsOnBoundaries;

            // A count mismatch stops this block size before reports[i] is read past its end.
            ASSERT_EQ (reports.size(), expected.size()) << name;

            for (size_t i = 0; i < expected.size(); ++i)
            {
                EXPECT_EQ (reports[i].step, expected[i].step) << name << ", report " << i;
                EXPECT_NEAR ((double) reports[i].sample, (double) expected[i].sample, 1.0) << name << ", report " << i;
            }
        }
    }

    // Both kinds of wrap were played: inside a host block, and exactly on its boundary.
    EXPECT_GT (wrapsInsideBlocks, 0);
    EXPECT_GT (wrapsOnBoundaries, 0);
}

TEST (ChainerEngine, HostBlocksOfSixSamplesOrFewerChangeSteps)
{
    // The model is left as constructed. Blocks this short still yield at most one report each, so
    // four beats must give exactly four reports.
    for (int blockSize = 1; blockSize <= 6; ++blockSize)
    {
        ChainerHost host ({}, blockSize);
        const auto reports = host.play ((juce::int64) (4 * exactBeat), blockSize);

        ASSERT_EQ (reports.size(), 4u) << "blocks of " << blockSize;

        for (int k = 0; k < 4; ++k)
        {
            EXPECT_EQ (reports[(size_t) k].step, k) << "blocks of " << blockSize;
            EXPECT_NEAR ((double) reports[(size_t) k].sample, k * exactBeat + 4, 1.0) << "blocks of " << blockSize;
        }
    }
}

TEST (ChainerEngine, StepBlockValueSelectsTheBlock)
{
    struct Case
    {
        int value;
        int block;
    };

    // Values 0 to 7 name a block, while 9 and 10 answer no block. Each case uses a fresh rig, so
    // its first block, at beat 3.5, lands in step 3 and answers that step's value.
    for (const auto c : { Case { 0, 0 }, Case { 5, 5 }, Case { 7, 7 }, Case { 9, -1 }, Case { 10, -1 } })
    {
        EngineRig rig;
        rig.model.snaps[0].stpBlk[3] = c.value;
        const auto info = rig.run (3.5);

        EXPECT_EQ (rig.playhead.get(), 3);
        EXPECT_EQ (info.block, c.block) << "value " << c.value;
    }
}

TEST (ChainerEngine, RandomBlockIsDrawnAtEveryStepAndRepeatsWithItsSeed)
{
    // All 64 steps (seqSize 63) hold the random value 8, and each call lands in the next step, so
    // every entry is a separate draw.
    const auto play = [] (juce::int64 seed)
    {
        EngineRig rig;
        rig.engine.setRandomSeed (seed);
        rig.model.snaps[0].seqSize = 63;

        for (auto& v : rig.model.snaps[0].stpBlk)
            v = 8;

        std::vector<int> blocks;

        for (int k = 0; k < 64; ++k)
            blocks.push_back (rig.run (k + 0.5).block);

        return blocks;
    };

    const auto blocks = play (11);
    const std::set<int> distinct (blocks.begin(), blocks.end());

    EXPECT_GE (*distinct.begin(), 0);
    EXPECT_LE (*distinct.rbegin(), 7);
    // More than four distinct values out of 64 steps rules out a single draw that is then kept.
    EXPECT_GT (distinct.size(), 4u);
    EXPECT_EQ (play (11), blocks);
    EXPECT_NE (play (12), blocks);
}

TEST (ChainerEngine, StepAnswerCarriesItsSnapshotAndTheSpeedFactor)
{
    struct Case
    {
        int speed;
        int stepSnapshot;
        int snapshot;
        float speedFactor;
    };

    // The answered snapshot is the step's stored value less one, so 0 answers -1. The speed factor
    // is 1 << speed, and phaseInc is one cycle over 64 * speedFactor beats of 24000 samples.
    for (const auto c : { Case { 0, 0, -1, 1.0f }, Case { 3, 3, 2, 8.0f }, Case { 6, 8, 7, 64.0f } })
    {
        EngineRig rig;
        rig.model.snaps[0].seqSpd = c.speed;
        rig.model.snaps[0].stpSnap[0] = c.stepSnapshot;

        const auto info = rig.run (0.5);

        // A fresh rig's first block reports its step five samples in.
        EXPECT_EQ (info.offset, 5) << "speed " << c.speed;
        EXPECT_EQ (info.block, 0) << "speed " << c.speed;
        EXPECT_EQ (info.snapshot, c.snapshot) << "speed " << c.speed;
        EXPECT_EQ (info.speedFactor, c.speedFactor) << "speed " << c.speed;
        EXPECT_DOUBLE_EQ (info.phaseInc, 1.0 / (64.0 * c.speedFactor * 24000.0)) << "speed " << c.speed;
        EXPECT_TRUE (info.chainerOn);
        EXPECT_TRUE (info.changed);

        // Between steps the block plays on in its own snapshot.
        const auto between = rig.run (0.6);
        EXPECT_EQ (between.offset, -1);
        EXPECT_EQ (between.block, 0);
        EXPECT_EQ (between.snapshot, -1);
        EXPECT_FALSE (between.changed);
    }
}

TEST (ChainerEngine, StartOffsetMovesTheStepButKeepsItInsideTheBlock)
{
    struct Case
    {
        int startOffset;
        int n;
        int offset;
    };

    // The step's offset is shifted by the start offset but capped at the block's last sample: 111
    // + 5 would pass the end of a 112-sample block, so 111 is answered.
    for (const auto c : { Case { 100, 512, 105 }, Case { 111, 112, 111 }, Case { 0, 512, 5 } })
    {
        EngineRig rig;
        EXPECT_EQ (rig.run (0.5, c.n, true, -1, c.startOffset).offset, c.offset) << "start offset " << c.startOffset;
    }
}

TEST (ChainerEngine, AStepReachedJustBeforeTheTempoDropsIsReportedAsReachedNotLandedIn)
{
    // At 480 BPM (6000 samples a beat) the clock reaches beat 1's step three quarters of a sample into it, in the
    // last samples of a block; its report falls in the next block, which the host plays at 120 BPM, where that
    // lateness is three of the new increments. The step was reached, not landed in by a jump: it starts afresh.
    EngineRig rig;
    rig.engine.setBpm (480.0);
    // Beats per sample at 480 bpm and 48 kHz. The three blocks are contiguous: 1 - 102.25 + 100
    // samples is where the second starts, and 1 - 2.25 + 4 is where the third starts.
    const auto samples = [] (double n) { return n / 6000.0; };

    ASSERT_GE (rig.run (1.0 - samples (102.25), 100).offset, 0) << "the start reports a step";
    ASSERT_LT (rig.run (1.0 - samples (2.25), 4).offset, 0) << "the step is reported after the block";

    rig.engine.setBpm (120.0);
    const auto info = rig.run (1.0 + samples (1.75), 8);

    EXPECT_EQ (info.offset, 3);
    EXPECT_EQ (info.phaseIntoStep, 0.0);
}

TEST (ChainerEngine, AnswersNoBlockWhileTheChainerDoesNotRun)
{
    EngineRig rig;
    rig.model.snaps[0].stpBlk[0] = 6;
    ASSERT_EQ (rig.run (0.5).block, 6);
    ASSERT_EQ (rig.playhead.get(), 0);

    rig.model.onOff = false;
    // While switched off, chainer key 3 is passed too, yet the current snapshot stays 0 and the
    // playhead reads -1.
    const auto off = rig.run (0.6, 512, true, 3);

    EXPECT_EQ (off.block, -1);
    EXPECT_EQ (off.snapshot, -1);
    EXPECT_EQ (off.offset, -1);
    EXPECT_EQ (off.phaseInc, 0.0);
    EXPECT_FALSE (off.chainerOn);
    EXPECT_EQ (off.speedFactor, 1.0f);
    EXPECT_EQ (rig.playhead.get(), -1);
    EXPECT_EQ (rig.model.curSnap.get(), 0);

    rig.model.onOff = true;
    // Switched on again but not started: chainerOn is true while no block is chosen.
    const auto stopped = rig.run (0.7, 512, false);
    EXPECT_EQ (stopped.block, -1);
    EXPECT_TRUE (stopped.chainerOn);

    // Running again within the same step: the block chosen before the pause is forgotten.
    EXPECT_EQ (rig.run (0.8).block, -1);
}

TEST (ChainerEngine, ChainerKeySwitchesTheSnapshotWhileRunning)
{
    EngineRig rig;
    rig.model.snaps[3].stpBlk[0] = 6;

    // Key 3 selects snapshot 3, whose step 0 names block 6, in the same block that reports step 0.
    const auto info = rig.run (0.5, 512, true, 3);

    EXPECT_EQ (rig.model.curSnap.get(), 3);
    EXPECT_EQ (info.block, 6);
}

TEST (ChainerEngine, SpeedChangeIsAnsweredOnce)
{
    EngineRig rig;
    rig.run (0.5);

    // changed answers a set flag once and clears it, even in a block where the transport is
    // stopped.
    rig.model.speedChanged = true;
    EXPECT_TRUE (rig.run (0.6).changed);
    EXPECT_FALSE (rig.run (0.7).changed);

    rig.model.speedChanged = true;
    EXPECT_TRUE (rig.run (0.8, 512, false).changed);
    EXPECT_FALSE (rig.model.speedChanged.load());
}

TEST (ChainerEngine, ToggleTriggerHoldsTheChainerUntilItsKey)
{
    EngineRig rig;
    // Trigger state with first value 0 and not running: the chainer is held, answers no block and
    // asks for notes off.
    rig.trig = { 0, false };

    const auto held = rig.run (0.5);
    EXPECT_EQ (held.block, -1);
    EXPECT_EQ (held.offset, -1);
    EXPECT_TRUE (rig.notesOff);

    // Started by its key within the same step: no step has chosen a block since the chainer ran.
    rig.trig.running = true;
    EXPECT_EQ (rig.run (0.6).block, -1);
    EXPECT_FALSE (rig.notesOff);

    // Step 1 is the first step reached after the key, so a block is chosen again.
    EXPECT_EQ (rig.run (1.5).block, 1);

    rig.trig.running = false;
    EXPECT_EQ (rig.run (2.5).block, -1);

    // The step the trigger suppressed chose nothing: the last block chosen plays on, without a restart.
    rig.trig.running = true;
    const auto resumed = rig.run (2.6);
    EXPECT_EQ (resumed.block, 1);
    EXPECT_EQ (resumed.offset, -1);
    EXPECT_EQ (rig.run (3.5).block, 3);
}

TEST (ChainerEngine, DamagedModelValuesStayInRange)
{
    EngineRig rig;
    // Every value here lies outside its range: snapshot index 12, 201 steps, direction 9, speed
    // -4, blocks 12 and -3, and snapshots 40 and -5.
    rig.model.curSnap = 12;
    auto& snap = rig.model.snaps[7];
    snap.seqSize = 200;
    snap.seqDir = 9;
    snap.seqSpd = -4;

    for (size_t k = 0; k < (size_t) BcSnapshot::numSteps; ++k)
    {
        snap.stpBlk[k] = k % 2 == 0 ? 12 : -3;
        snap.stpSnap[k] = k % 2 == 0 ? 40 : -5;
    }

    // Seventy one-beat jumps run past 64 positions. With speed -4 answered as factor 1, each jump
    // reaches a new step and must report it five samples in.
    for (int k = 0; k < 70; ++k)
    {
        const auto info = rig.run (k + 0.5);

        EXPECT_EQ (info.block, -1);
        EXPECT_GE (info.snapshot, -1);
        EXPECT_LE (info.snapshot, 7);
        EXPECT_EQ (info.offset, 5);
        EXPECT_EQ (info.speedFactor, 1.0f);
        EXPECT_GE (rig.playhead.get(), 0);
        EXPECT_LE (rig.playhead.get(), 63);
    }
}

TEST (ChainerEngine, NothingAllocatesOnTheAudioThread)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    Transport transport;
    transport.loopStart = 2.0;
    transport.loopEnd = 7.0;

    // Set-up, including the copy of snapshot 0 into snapshot 1 with a random direction, happens
    // before the counter's scope, so only block processing is counted.
    ChainerHost host (transport, 64);
    setPattern (host.model, { 0, seqDirRandomOrder, 7 });
    host.model.snaps[1] = host.model.snaps[0];
    host.model.snaps[1].seqDir = seqDirRandom;

    auto allocations = 0;

    {
        ScopedAllocationCounter counter;
        juce::int64 start = 0;

        // The inputs change at different periods. The trigger holds for the first 50 of every 500
        // blocks, the chainer is off for the first 21 of every 700, the snapshot alternates every
        // 300 blocks, and the speed steps through 0, 1 and 2 every 400 blocks with the change flag
        // set.
        for (int block = 0; block < 3000; ++block, start += 64)
        {
            host.trig = { block % 500 < 50 ? 0 : -1, false };
            host.model.onOff = block % 700 > 20;
            host.model.curSnap = (block / 300) % 2;

            if (block % 400 == 0)
            {
                host.model.snaps[0].seqSpd = (block / 400) % 3;
                host.model.speedChanged = true;
            }

            // processBlock is called directly rather than play, whose report vector would
            // allocate.
            host.processBlock (start, 64);
        }

        // A block longer than the prepared size is rendered in parts, still in place.
        host.processBlock (start, 1000);
        allocations = counter.getCount();
    }

    EXPECT_EQ (allocations, 0);
}
