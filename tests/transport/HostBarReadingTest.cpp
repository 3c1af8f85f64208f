#include "transport/HostBarReading.h"

#include <gtest/gtest.h>

namespace
{
// A position as the patched wrapper makes it of an LV2 host's bar and beat within the bar, in 6/8.
juce::AudioPlayHead::PositionInfo sixEight (juce::int64 bar, double barBeat, double bpm, juce::int64 frame)
{
    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (bpm);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { 6, 8 });
    info.setTimeInSamples (frame);
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart ((double) bar * 3.0);
    info.setPpqPosition ((double) bar * 3.0 + barBeat * 0.5);
    return info;
}
} // namespace

TEST (HostBarReading, ReadsAHostThatIsArdourByItsPathArdoursWayUntilItsCountShowsTheVocabulary)
{
    // Read as Ardour counts, 1.25 in 6/8 is a quarter note into the second eighth: 0.75 quarters into the bar. 1.75
    // is no count of Ardour's, whose quarter notes into an eighth end at a half: from it on, the host counts eighths,
    // 1.25 being 0.625 quarters into the bar, and its 240 a minute are eighths.
    HostBarReading reading;
    reading.countLikeArdour();

    struct Step
    {
        double barBeat, intoBar, quarterBpm;
    };
    for (const auto& [barBeat, intoBar, quarterBpm] :
         { Step { 1.25, 0.75, 240.0 }, Step { 1.75, 0.875, 120.0 }, Step { 1.25, 0.625, 120.0 } })
    {
        const auto report = reading.reportOf (sixEight (2, barBeat, 240.0, 48000));
        ASSERT_TRUE (report.has_value()) << barBeat;
        EXPECT_NEAR (reading.placeOf (*report, std::nullopt, 48000.0).intoBar, intoBar, 1.0e-9) << barBeat;
        EXPECT_DOUBLE_EQ (reading.quarterBpm (*report), quarterBpm) << barBeat;
    }

    // A host not known by its path counts in the vocabulary from the first position on.
    HostBarReading vocabulary;
    const auto report = vocabulary.reportOf (sixEight (2, 1.25, 240.0, 48000));
    ASSERT_TRUE (report.has_value());
    EXPECT_NEAR (vocabulary.placeOf (*report, std::nullopt, 48000.0).intoBar, 0.625, 1.0e-9);
    EXPECT_DOUBLE_EQ (vocabulary.quarterBpm (*report), 120.0);
}
