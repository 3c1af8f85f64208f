#include "transport/QtractorReading.h"

#include <gtest/gtest.h>

#include <optional>

namespace
{
// A position as JUCE's wrapper, patched here, passes on an LV2 host's bar, its beat within the bar and, where it gives
// one, its beat: the bar's start the beat less the beat within the bar, or the bars of the meter where it gives no
// beat, and the beat within the bar past it.
juce::AudioPlayHead::PositionInfo passedOn (juce::int64 bar, double barBeat, std::optional<double> beat, int numerator,
                                            int denominator)
{
    const auto perBeat = 4.0 / denominator;
    const auto barStart = beat.has_value() ? (*beat - barBeat) * perBeat : (double) bar * numerator * perBeat;

    juce::AudioPlayHead::PositionInfo info;
    info.setIsPlaying (true);
    info.setBpm (120.0);
    info.setTimeInSamples (48000);
    info.setTimeSignature (juce::AudioPlayHead::TimeSignature { numerator, denominator });
    info.setBarCount (bar);
    info.setPpqPositionOfLastBarStart (barStart);
    info.setPpqPosition (barStart + barBeat * perBeat);
    return info;
}
} // namespace

TEST (QtractorReading, TakesQtractorsBeatWithinTheBarAndTheBeatsBeforeItAndNoOtherHostsBeats)
{
    struct Case
    {
        const char* name;
        juce::AudioPlayHead::PositionInfo position;
        std::optional<double> song, barStart;
    };

    const Case cases[] {
        // Qtractor: time:beat the beat within the bar from 1, time:barBeat the beats before the bar.
        { "Qtractor, 4/4, bar 2, beat 3", passedOn (2, 8.0, 3.0, 4, 4), 10.0, 8.0 },
        { "Qtractor, 4/4, bar 0, beat 1", passedOn (0, 0.0, 1.0, 4, 4), 0.0, 0.0 },
        { "Qtractor, 4/4, bar 0, beat 4", passedOn (0, 0.0, 4.0, 4, 4), 3.0, 0.0 },
        { "Qtractor, 6/8, bar 1, beat 6", passedOn (1, 6.0, 6.0, 6, 8), 5.5, 3.0 },
        { "Qtractor, 2/2, bar 5, beat 2", passedOn (5, 10.0, 2.0, 2, 2), 22.0, 20.0 },
        // The LV2 time vocabulary's beat within the bar, with or without its beat, as jalv and Ardour write it.
        { "the song's start", passedOn (0, 0.0, std::nullopt, 4, 4), std::nullopt, std::nullopt },
        { "the song's start with its beat", passedOn (0, 0.0, 0.0, 4, 4), std::nullopt, std::nullopt },
        { "a whole beat in the first bar", passedOn (0, 1.0, 1.0, 4, 4), std::nullopt, std::nullopt },
        { "a bar's start", passedOn (1, 0.0, 4.0, 4, 4), std::nullopt, std::nullopt },
        { "a whole beat in a later bar", passedOn (2, 2.0, std::nullopt, 6, 8), std::nullopt, std::nullopt },
        { "a beat beyond the meter", passedOn (1, 4.0, 5.0, 4, 4), std::nullopt, std::nullopt },
    };

    for (const auto& c : cases)
    {
        QtractorReading reading;
        auto position = c.position;
        const auto read = reading.read (position, false, 256, 48000.0);

        EXPECT_EQ (read, c.song.has_value()) << c.name;
        EXPECT_EQ (*position.getPpqPosition(), c.song.value_or (*c.position.getPpqPosition())) << c.name;
        EXPECT_EQ (*position.getPpqPositionOfLastBarStart(),
                   c.barStart.value_or (*c.position.getPpqPositionOfLastBarStart()))
            << c.name;
    }
}
