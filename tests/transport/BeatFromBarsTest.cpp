#include "transport/BeatFromBars.h"

#include <gtest/gtest.h>

namespace
{
constexpr double rate = 48000.0;

struct Played
{
    HostMove move;
    double ppq, bpm;
};

// A host whose frames run on by each block, stand or move elsewhere, as the frames it gives tell.
struct Host
{
    BeatFromBars bars;
    std::optional<juce::int64> lastFrame;
    int lastLength = 0;

    Played block (juce::int64 frame, std::optional<juce::int64> bar, double bpm, int numSamples = 1024,
                  std::optional<double> song = {})
    {
        std::optional<HostFrames> frames;
        if (lastFrame.has_value() || song.has_value())
            frames = HostFrames { ! lastFrame.has_value() || frame == *lastFrame + lastLength ? HostFrames::Move::ranOn
                                      : frame == *lastFrame                                   ? HostFrames::Move::stood
                                                            : HostFrames::Move::moved };
        lastFrame = frame;
        lastLength = numSamples;

        const auto report = bars.next ({ frame, bar, 4.0, bpm }, frames, numSamples, rate, song);
        return { *report.moved, report.ppq, *report.bpm };
    }
};
} // namespace

TEST (BeatFromBars, MovesOnAtEachBlocksTempoAndTellsStandsAndRelocations)
{
    Host host;
    EXPECT_EQ (host.block (0, 0, 120.0).move, HostMove::starts);
    const auto onward = host.block (1024, 0, 90.0);
    EXPECT_EQ (onward.move, HostMove::movesOn);
    EXPECT_DOUBLE_EQ (onward.ppq, 1024 * 120.0 / 60.0 / rate);
    EXPECT_DOUBLE_EQ (onward.bpm, 90.0);

    // The frame stands: the same block again.
    const auto stood = host.block (1024, 0, 90.0);
    EXPECT_EQ (stood.move, HostMove::repeats);
    EXPECT_DOUBLE_EQ (stood.ppq, onward.ppq);

    // A bar count that moves by more than one while the frames run on: the host's own relocation of its song.
    const auto moved = host.block (2048, 5, 90.0);
    EXPECT_EQ (moved.move, HostMove::jumps);
    EXPECT_DOUBLE_EQ (moved.ppq, 20.0);

    // A relocation takes the beat its frame gives at its tempo where that lies in the bar given, and the bar's
    // start where it does not.
    const auto inBar = host.block (480000, 3, 90.0);
    EXPECT_EQ (inBar.move, HostMove::jumps);
    EXPECT_DOUBLE_EQ (inBar.ppq, 15.0);
    EXPECT_DOUBLE_EQ (host.block (960000, 9, 90.0).ppq, 36.0);
}

TEST (BeatFromBars, AHostWhoseBarsComeFasterThanItsTempoSaysHasTheSongTakeTheirPace)
{
    // Bars of 4 beats at 150 BPM (76800 samples) while the host says 120 BPM throughout.
    Host host;
    auto played = host.block (0, 0, 120.0, 1200);
    for (juce::int64 frame = 1200; frame < 4 * 76800; frame += 1200)
        played = host.block (frame, frame / 76800, 120.0, 1200);

    EXPECT_NEAR (played.bpm, 150.0, 2.0);
    EXPECT_EQ (played.move, HostMove::movesOn);
}

TEST (BeatFromBars, AHostThatStopsGivingItsBeatGoesOnFromItsSong)
{
    Host host;
    const auto played = host.block (96000, std::nullopt, 140.0, 1024, 5.5);
    EXPECT_EQ (played.move, HostMove::movesOn);
    EXPECT_DOUBLE_EQ (played.ppq, 5.5);
    EXPECT_DOUBLE_EQ (host.block (97024, std::nullopt, 140.0).ppq, 5.5 + 1024 * 140.0 / 60.0 / rate);
}
