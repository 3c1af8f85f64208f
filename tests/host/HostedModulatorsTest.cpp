#include "HostSession.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
constexpr int lead = 1000; // stopped samples before the transport starts
constexpr int grid = 135; // the modulation output's evaluation points
constexpr juce::int64 slower = lead + 48000; // 120 to 60 BPM
constexpr juce::int64 faster = slower + 96000; // 60 to 240 BPM

// A whole number of grid steps, so that the grid, which runs on from one run to the next, starts
// every run at its first sample.
constexpr juce::int64 length = lead + grid * 1430;

// The song position at a sample of the session below.
double ppqAt (juce::int64 sample)
{
    if (sample < slower)
        return (double) (sample - lead) / 24000.0;
    if (sample < faster)
        return 2.0 + (double) (sample - slower) / 48000.0;
    return 4.0 + (double) (sample - faster) / 12000.0;
}

// Wave 0 ("Sin") as the LFO reads it: 128 points over one cycle, linear between them.
double sineWave (double phase)
{
    auto shape = [] (double x)
    {
        return juce::jlimit (0.0, 1.0,
                             0.46 - 0.5 * std::cos (juce::MathConstants<double>::twoPi * x)
                                 + 0.04 * std::cos (2.0 * juce::MathConstants<double>::twoPi * x));
    };

    const auto pos = phase * 127.0;
    const auto i = std::floor (pos);
    const auto a = shape ((float) i / 127.0f), b = shape ((float) (i + 1) / 127.0f);
    return a + (b - a) * (pos - i);
}

// The pitch bend in force at every grid point, from the events sent up to it.
std::vector<int> bendAtGridPoints (const NoteList& events)
{
    std::vector<int> bends;
    auto current = -1;
    auto next = events.begin();

    for (auto sample = (juce::int64) lead; sample < length; sample += grid)
    {
        for (; next != events.end() && next->sample <= sample; ++next)
            if (next->message.isPitchWheel())
                current = next->message.getPitchWheelValue();

        bends.push_back (current);
    }

    return bends;
}

// The samples at which the bend rises through its middle, one a cycle.
std::vector<juce::int64> risingMiddles (const std::vector<int>& bends)
{
    std::vector<juce::int64> result;
    for (size_t i = 1; i < bends.size(); ++i)
        if (bends[i - 1] < 8192 + 4096 && bends[i] >= 8192 + 4096)
            result.push_back (lead + (juce::int64) i * grid);
    return result;
}
} // namespace

TEST (HostedModulators, ASyncedLfoBendsAlongItsWaveAndFollowsTheTempoAtOnce)
{
    auto plugin = HostedPlugin::loadVst3();
    ASSERT_NE (plugin, nullptr);
    auto* p = plugin.get();

    // Slot 1's LFO, a sine synced to a quarter note, through row 1 to pitch bend at full depth.
    HostSession session;
    session.transportAt (0,
                         [p] (auto&)
                         {
                             setParameter (*p, "mod1_lfo_ratesync", 1.0f);
                             setParameter (*p, "mod1_lfo_rate", 0.53f);
                             setParameter (*p, "modmx1_src", 1.0f);
                             setParameter (*p, "modmx1_trg", 102.0f);
                             setParameter (*p, "modmx1_dep", 1.0f);
                         });
    session.transportAt (lead, [] (auto& t) { t.play(); });
    session.transportAt (slower, [] (auto& t) { t.setTempo (60.0); });
    session.transportAt (faster, [] (auto& t) { t.setTempo (240.0); });

    // The phase follows the song position: a cycle a beat, whatever the tempo.
    std::vector<int> expected;
    for (auto sample = (juce::int64) lead; sample < length; sample += grid)
    {
        const auto phase = std::fmod (ppqAt (sample), 1.0);
        expected.push_back ((int) std::floor ((float) sineWave (phase) * 8191.99f) + 8192);
    }

    std::vector<int> first;

    for (const auto& sizes : std::vector<std::vector<int>> { { 64 }, { 4096 }, { 13, 500, 1, 4096, 77 } })
    {
        const auto bends = bendAtGridPoints (session.run (*plugin, length, sizes).midiOut);
        ASSERT_EQ (bends.size(), expected.size());

        // A unit of leeway: the host's song position reaches the LFO in single precision.
        for (size_t i = 0; i < bends.size(); ++i)
            ASSERT_NEAR (bends[i], expected[i], 1) << "grid point " << i << ", " << describeBlockSizes (sizes);

        // Two cycles a second at 120 BPM, one at 60 and four at 240.
        auto tempoOf = [] (juce::int64 sample) { return sample < slower ? 0 : sample < faster ? 1 : 2; };
        const juce::int64 cycles[] { 24000, 48000, 12000 };
        const auto middles = risingMiddles (bends);
        auto checked = 0;

        for (size_t i = 1; i < middles.size(); ++i)
            if (tempoOf (middles[i - 1]) == tempoOf (middles[i]))
            {
                EXPECT_NEAR ((double) (middles[i] - middles[i - 1]), (double) cycles[tempoOf (middles[i])], grid)
                    << middles[i];
                ++checked;
            }

        EXPECT_GE (checked, 1 + 1 + 3);

        if (first.empty())
            first = bends;
        else
            for (size_t i = 0; i < bends.size(); ++i)
                ASSERT_NEAR (bends[i], first[i], 1) << "grid point " << i << ", " << describeBlockSizes (sizes);
    }
}
