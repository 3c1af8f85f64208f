#include "modulation/MidiModProcessor.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace
{
struct Event
{
    juce::int64 sample;
    juce::MidiMessage message;
};

// Feeds a MIDI modulation output with a signal that is a function of the absolute sample, in host
// blocks of the given sizes, and collects its messages with absolute samples.
class ModOutputRun
{
public:
    using Signal = std::function<float (int slot, juce::int64 sample)>;

    explicit ModOutputRun (Signal signalFunction, int maxBlock = 4096)
        : signal (std::move (signalFunction))
        , storage (4, maxBlock)
    {
        out.ensureSize (64 * 1024);
    }

    void play (juce::int64 numSamples, const std::vector<int>& blockSizes, int channel = 1)
    {
        for (size_t b = 0; numSamples > 0; ++b)
        {
            const auto n = (int) std::min<juce::int64> (numSamples, blockSizes[b % blockSizes.size()]);

            for (int slot = 1; slot <= 4; ++slot)
                for (int i = 0; i < n; ++i)
                    storage.setSample (slot - 1, i, signal (slot, position + i));

            juce::dsp::AudioBlock<float> block (storage);
            out.clear();
            processor.processBlock (out, block, pitchBend, cc, channel, n);

            for (const auto metadata : out)
                events.push_back ({ position + metadata.samplePosition, metadata.getMessage() });

            position += n;
            numSamples -= n;
        }
    }

    std::vector<juce::int64> samplesOf() const
    {
        std::vector<juce::int64> samples;
        for (const auto& e : events)
            samples.push_back (e.sample);
        return samples;
    }

    std::vector<int> pitchBendValues() const
    {
        std::vector<int> values;
        for (const auto& e : events)
            if (e.message.isPitchWheel())
                values.push_back (e.message.getPitchWheelValue());
        return values;
    }

    // "controller=value" for every controller message in order.
    std::vector<juce::String> controllerValues() const
    {
        std::vector<juce::String> values;
        for (const auto& e : events)
            if (e.message.isController())
                values.push_back (juce::String (e.message.getControllerNumber()) + "="
                                  + juce::String (e.message.getControllerValue()));
        return values;
    }

    Signal signal;
    juce::AudioBuffer<float> storage;
    MidiModProcessor processor;
    ModAssignmentList pitchBend { ModAssignmentList::Kind::pitchBend };
    ModAssignmentList cc { ModAssignmentList::Kind::controlChange };
    juce::MidiBuffer out;
    std::vector<Event> events;
    juce::int64 position = 0;
};

ModOutputRun::Signal constant (float value)
{
    return [value] (int, juce::int64) { return value; };
}

// A ramp over 1000 samples on every slot: each grid point sees another value.
float ramp (int, juce::int64 sample) { return (float) (sample % 1000) / 1000.0f; }

ModAssignment pb (int row, int source, float depth, float min = 0.0f, float range = 1.0f)
{
    return { row, source, 14, depth, min, range };
}

ModAssignment cc (int row, int source, int controller, float depth, float min = 0.0f, float range = 1.0f)
{
    return { row, source, controller, depth, min, range };
}
}

TEST (MidiModOutput, PitchBendIsTheClampedSumAs14BitValue)
{
    struct Case
    {
        float signal;
        std::vector<ModAssignment> rows;
        int expected;
    };

    const std::vector<Case> cases {
        { 1.0f, { pb (0, 1, 1.0f) }, 16383 },
        { 0.0f, { pb (0, 1, 1.0f) }, 8192 },
        { 1.0f, { pb (0, 1, -1.0f) }, 0 },
        { 0.0f, { pb (0, 1, 1.0f, 0.5f) }, 8192 + 4095 }, // the minimum alone: 0.5
        { 0.5f, { pb (0, 1, 1.0f, 0.5f, 0.5f) }, 8192 + 5119 }, // (1 - 0.5) * 0.5 * 0.5 + 0.5 = 0.625
        { 1.0f, { pb (0, 1, 1.0f), pb (1, 1, 1.0f), pb (2, 1, -1.0f) }, 8192 }, // clamped after every addition: 1, 1, 0
        { 1.0f, { pb (0, 1, -1.0f), pb (1, 1, -0.5f), pb (2, 1, 0.25f) }, 8192 - 6144 }, // -1, -1, -0.75
    };

    for (const auto& c : cases)
    {
        ModOutputRun run (constant (c.signal));
        for (const auto& a : c.rows)
            run.pitchBend.add (a);

        run.play (64, { 64 });
        ASSERT_EQ (run.events.size(), 1u);
        EXPECT_EQ (run.events[0].sample, 0);
        EXPECT_EQ (run.pitchBendValues(), (std::vector<int> { c.expected })) << c.signal << " " << c.rows.size();
    }
}

TEST (MidiModOutput, ControllersSumTheirRowsAndAreSentInControllerOrder)
{
    // Rows aimed at controller 7, 10 and 7 again: 7 gets the clamped sum of its two rows, sent once per
    // point, and comes before 10; pitch bend comes before both at the same sample.
    ModOutputRun run (constant (1.0f));
    run.cc.add (cc (0, 1, 10, 0.5f));
    run.cc.add (cc (1, 2, 7, 0.75f));
    run.cc.add (cc (2, 3, 7, 0.5f));
    run.cc.add (cc (3, 4, 64, -0.5f));
    run.pitchBend.add (pb (4, 1, 0.5f));

    run.play (64, { 64 });
    ASSERT_EQ (run.events.size(), 4u);
    EXPECT_TRUE (run.events[0].message.isPitchWheel());
    EXPECT_EQ (run.controllerValues(), (std::vector<juce::String> { "7=127", "10=63", "64=0" }));
}

TEST (MidiModOutput, AChangedControllerListIsHeardFromTheNextBlock)
{
    // The controller order is kept from block to block while the list stays the same; any change
    // to a row's depth, controller or order must be heard at the next point, in controller order.
    ModOutputRun run (constant (1.0f));
    run.cc.add (cc (0, 1, 10, 0.5f));
    run.cc.add (cc (1, 2, 7, 0.75f));
    run.play (135, { 135 });

    struct Change
    {
        std::vector<ModAssignment> rows;
        std::vector<juce::String> sent;
    };

    const Change changes[] {
        { { cc (0, 1, 10, 0.25f), cc (1, 2, 7, 0.75f) }, { "10=31" } },
        { { cc (0, 1, 10, 0.25f), cc (1, 2, 9, 0.75f) }, { "9=95" } },
        { { cc (0, 1, 9, 0.5f), cc (1, 2, 8, 0.25f) }, { "8=31", "9=63" } },
        { { cc (0, 1, 8, 0.5f), cc (1, 2, 8, 0.25f), cc (2, 3, 3, 1.0f) }, { "3=127", "8=95" } },
    };

    for (const auto& change : changes)
    {
        run.cc.clear();
        for (const auto& row : change.rows)
            run.cc.add (row);

        run.events.clear();
        run.play (135, { 135 });
        EXPECT_EQ (run.controllerValues(), change.sent);
    }
}

TEST (MidiModOutput, TheGridOf135SamplesRunsOnAcrossBlocksOfAnySize)
{
    std::vector<juce::int64> expectedSamples;
    for (juce::int64 p = 0; p < 20000; p += 135)
        expectedSamples.push_back (p);

    std::vector<int> reference;

    for (const auto& sizes : std::vector<std::vector<int>> {
             { 64 }, { 1 }, { 7 }, { 135 }, { 512 }, { 4096 }, { 13, 500, 1, 4096, 77, 2 } })
    {
        ModOutputRun run (ramp);
        run.pitchBend.add (pb (0, 1, 1.0f));
        run.play (20000, sizes);

        EXPECT_EQ (run.samplesOf(), expectedSamples) << sizes[0];

        if (reference.empty())
            reference = run.pitchBendValues();
        else
            EXPECT_EQ (run.pitchBendValues(), reference) << sizes[0];
    }

    // With 64-sample blocks the points fall on sample 0 of the first block, none in the second, 7 in the third.
    ModOutputRun run (ramp);
    run.cc.add (cc (0, 1, 3, 1.0f));
    run.play (192, { 64 });
    EXPECT_EQ (run.samplesOf(), (std::vector<juce::int64> { 0, 135 }));
}

TEST (MidiModOutput, AValueIsSentOnlyWhenItChanges)
{
    ModOutputRun run (constant (0.5f));
    run.pitchBend.add (pb (0, 1, 1.0f));
    run.cc.add (cc (1, 1, 1, 1.0f));
    run.play (10000, { 256 });
    EXPECT_EQ (run.pitchBendValues(), (std::vector<int> { 8192 + 4095 }));
    EXPECT_EQ (run.controllerValues(), (std::vector<juce::String> { "1=63" }));

    // A start forgets what was sent: the first point sends again.
    run.processor.resetLastSentValues();
    run.play (256, { 256 });
    EXPECT_EQ (run.pitchBendValues().size(), 2u);
    EXPECT_EQ (run.controllerValues().size(), 2u);
}

TEST (MidiModOutput, RemovingTheLastAssignmentCentresPitchBendAndZeroesTheModWheelOnce)
{
    ModOutputRun run (constant (1.0f));
    run.pitchBend.add (pb (0, 1, 1.0f));
    run.cc.add (cc (1, 1, 1, 1.0f));
    run.cc.add (cc (2, 1, 7, 1.0f));
    run.play (512, { 512 });
    run.events.clear();

    run.pitchBend.clear();
    run.cc.clear();
    run.play (1024, { 512 });

    // Once, at the last sample of the first block without them; controller 7 is left as it is.
    ASSERT_EQ (run.events.size(), 2u);
    EXPECT_EQ (run.events[0].sample, 1023);
    EXPECT_EQ (run.pitchBendValues(), (std::vector<int> { 8192 }));
    EXPECT_EQ (run.controllerValues(), (std::vector<juce::String> { "1=0" }));

    // The rows come back with the values they had before: the receiver is at the centre and at 0 now,
    // so they are sent again.
    run.events.clear();
    run.pitchBend.add (pb (0, 1, 1.0f));
    run.cc.add (cc (1, 1, 1, 1.0f));
    run.cc.add (cc (2, 1, 7, 1.0f));
    run.play (512, { 512 });
    EXPECT_EQ (run.pitchBendValues(), (std::vector<int> { 16383 }));
    EXPECT_EQ (run.controllerValues(), (std::vector<juce::String> { "1=127" }));

    // A list that never held the mod wheel resets nothing when it empties.
    ModOutputRun other (constant (1.0f));
    other.cc.add (cc (0, 1, 7, 1.0f));
    other.play (512, { 512 });
    other.cc.clear();
    other.play (2048, { 512 });
    EXPECT_EQ (other.controllerValues(), (std::vector<juce::String> { "7=127" }));
}

TEST (MidiModOutput, ChannelIsLimitedTo1To16)
{
    for (auto [given, used] : { std::pair { 0, 1 }, std::pair { -5, 1 }, std::pair { 1, 1 }, std::pair { 16, 16 },
                                std::pair { 17, 16 }, std::pair { 1000, 16 } })
    {
        ModOutputRun run (constant (1.0f));
        run.pitchBend.add (pb (0, 1, 1.0f));
        run.cc.add (cc (1, 1, 7, 1.0f));
        run.play (64, { 64 }, given);
        ASSERT_EQ (run.events.size(), 2u);
        for (const auto& e : run.events)
            EXPECT_EQ (e.message.getChannel(), used) << given;
    }
}

TEST (MidiModOutput, SignalsThatAreNotNumbersOrOutOfRangeCountAsLimited)
{
    ModOutputRun run ([] (int slot, juce::int64)
                      { return slot == 1 ? std::numeric_limits<float>::quiet_NaN() : 7.0f; });
    run.pitchBend.add (pb (0, 1, 1.0f));
    run.cc.add (cc (1, 2, 7, 1.0f));
    run.play (64, { 64 });
    EXPECT_EQ (run.pitchBendValues(), (std::vector<int> { 8192 }));
    EXPECT_EQ (run.controllerValues(), (std::vector<juce::String> { "7=127" }));

    // Nothing for an empty block.
    ModOutputRun empty (constant (1.0f));
    empty.pitchBend.add (pb (0, 1, 1.0f));
    empty.play (0, { 0 });
    EXPECT_TRUE (empty.events.empty());
}

TEST (MidiModOutput, EvaluatingEveryRowAllocatesNothing)
{
    if (! ScopedAllocationCounter::isAvailable())
        GTEST_SKIP() << "allocation counting needs glibc";

    ModOutputRun run (ramp);
    run.pitchBend.add (pb (0, 1, 1.0f));
    for (int row = 1; row < 8; ++row)
        run.cc.add (cc (row, 1 + row % 4, 10 - row, 0.9f));

    run.events.reserve (100000);
    run.play (4096, { 512 });

    const std::vector<int> blockSizes { 512, 64, 7 };
    ScopedAllocationCounter counter;
    run.play (48000, blockSizes);
    EXPECT_EQ (counter.getCount(), 0);
    EXPECT_GT (run.events.size(), 1000u);
}
