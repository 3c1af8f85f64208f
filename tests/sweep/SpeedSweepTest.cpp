#include "support/SongScript.h"
#include "sweep/Sweep.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

// A host whose frames move at a speed other than 1: each sixteenth once, where the host's song puts it, from where
// the plug-in knows the speed: an LV2 host tells it in every position (JUCE's wrapper, as patched here, hands its
// frame and tempo on in the plug-in's samples), Ardour runs its engine at it, and a VST3 host shows it by its frames'
// first move above 1, by their first three below.
using namespace SongSweep;

namespace
{
// One of a host's frames at half speed is two of the plug-in's samples: a note may lie that much further off.
constexpr int frameAtHalfSpeed = 2;

// 110 quarters a minute at 44.1 kHz puts the places between samples; a meter change puts an LV2 host's bars of the
// current meter off the song's wherever a block's frames are taken for a relocation; an LV2 host stamps the tempo
// point with its frame inside a block, which in the plug-in's samples may round to the block's end.
constexpr double pointAt = 6.0;

Song songAt (double speed)
{
    Song song;
    song.rate = 44100.0;
    song.tempos = { { 0.0, 110.0 }, { pointAt, 150.0 } };
    song.meters = { { 0.0, 4, 4 }, { 4.0, 3, 4 } };
    song.speed = speed;
    song.moves = { { 0, Move::Kind::playFrom, 0.0 } };
    song.length = (juce::int64) (2.5 * song.rate);
    return song;
}

bool isVst3 (Family family) noexcept { return family == Family::vst3 || family == Family::vst3Ticks; }

// The samples from which the plug-in plays each sixteenth in its place: a VST3 host's frames show a speed above 1 by
// its second block, which goes on from where its first block's song went at the tempo it said, and one below by its
// fourth.
juce::int64 speedKnownFrom (Family family, double speed, const std::vector<int>& sizes)
{
    juce::int64 from = 0;
    for (size_t i = 0; isVst3 (family) && i < (speed > 1.0 ? 2 : 4); ++i)
        from += sizes[i % sizes.size()];
    return from;
}
} // namespace

TEST (SongSweep, AHostWhoseFramesMoveAtASpeedOtherThanOnePlaysEachSixteenthOnceWhereItsSongPutsIt)
{
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::lv2EveryCycle, Family::jalv, Family::ardour })
        for (const auto speed : { 0.5, 0.75, 1.5, 2.0 })
            for (const auto& buffers : allBlockSizes())
            {
                const auto drawn = songAt (speed);
                const auto song = asPlayedBy (family, drawn, buffers);
                const auto sizes = buffersAsPlayedBy (family, drawn, buffers);
                const auto performance = perform (family, song, sizes);
                const auto context = std::string (nameOf (family)) + " at speed " + std::to_string (speed) + ", "
                    + describeBlockSizes (buffers).toStdString();

                // Until its frames show a speed below 1, a VST3 host's moves look like nudges back, as the judge
                // allows.
                const auto verdict = judge (family, song, performance);
                EXPECT_TRUE (verdict.faults.empty()) << context << ": " << verdict.describe();

                // Each sixteenth the song reaches, from where the speed is known, is struck once, within the host's
                // resolution of the sample at which the host's frames reach it.
                const auto framesPerBeat = [&song] (size_t i) { return 60.0 * song.rate / song.tempos[i].bpm; };
                const auto pointFrame = pointAt * framesPerBeat (0);
                const auto beatAt = [&] (juce::int64 frame)
                {
                    return (double) frame < pointFrame ? (double) frame / framesPerBeat (0)
                                                       : pointAt + ((double) frame - pointFrame) / framesPerBeat (1);
                };
                const auto resolution =
                    (int) std::ceil (resolutionInQuarters (family) * framesPerBeat (0) / song.speed);
                const auto slack = SongGrid::reportSlack + frameAtHalfSpeed + resolution;
                const auto from = speedKnownFrom (family, speed, sizes);

                // A host that gives no position at the point, jalv among them, which writes it at the next cycle,
                // plays the rest of the block it falls in at the tempo it gave at the block's start, as at speed 1.
                const auto pointSample = (juce::int64) std::ceil (pointFrame / song.speed);
                const auto& blocks = performance.blocks;
                const auto pointBlock = std::find_if (
                    blocks.begin(), blocks.end(),
                    [&] (const HostBlock& b) { return b.start <= pointSample && pointSample < b.start + b.length; });
                const auto stamps = family == Family::lv2EveryCycle;
                const auto pastThePoint = [&] (juce::int64 sample, juce::int64 within)
                {
                    return ! stamps && pointBlock != blocks.end() && sample >= pointSample - within
                        && sample < pointBlock->start + pointBlock->length + within;
                };
                const auto& notes = performance.noteOns;
                std::vector<bool> due (notes.size(), false);
                juce::int64 sixteenth = 0;
                for (juce::int64 s = 0; s < song.length - slack - SongGrid::noteDelay; ++s)
                {
                    if (beatAt (song.frameAt (s)) * SongGrid::stepsPerBeat < (double) sixteenth)
                        continue;

                    const auto at = s + SongGrid::noteDelay;
                    const auto key = SongGrid::keyOf (sixteenth++);
                    if (s < from || pastThePoint (s, 0))
                        continue;

                    auto struck = 0;
                    for (size_t i = 0; i < notes.size(); ++i)
                        if (notes[i].message.getNoteNumber() == key && std::abs (notes[i].sample - at) <= slack)
                        {
                            due[i] = true;
                            ++struck;
                        }
                    EXPECT_EQ (struck, 1) << context << ": sixteenth " << sixteenth - 1 << " due at " << at;
                }

                // And nothing else from there.
                for (size_t i = 0; i < notes.size(); ++i)
                    EXPECT_TRUE (due[i] || notes[i].sample < from + SongGrid::noteDelay + slack
                                 || notes[i].sample >= song.length - slack
                                 || pastThePoint (notes[i].sample - SongGrid::noteDelay, slack))
                        << context << ": key " << notes[i].message.getNoteNumber() << " at " << notes[i].sample;
            }
}

TEST (SongSweep, AVst3HostAtASpeedOtherThanOneWrapsAShortLoopInBlocksOfASampleEveryPass)
{
    // At 1.25 times, a host's frames move by one or two a sample and its beat lies on them: after a wrap it lies up to
    // a frame past where the song wrapped to, more than half a block of one sample. 214.514 quarter notes a minute at
    // 96 kHz, a loop of one quarter note from the start: every pass strikes its four sixteenths.
    Song song;
    song.rate = 96000.0;
    song.length = 200000;
    song.tempos = { { 0.0, 214.514 } };
    song.meters = { { 0.0, 6, 4 } };
    song.speed = 1.25;
    song.moves = { { 0, Move::Kind::playFrom, 0.0 }, { 0, Move::Kind::loop, 0.0, 1.0 } };
    for (const auto family : { Family::vst3, Family::vst3Ticks, Family::vst3Summed })
    {
        const auto verdict = judge (family, song, perform (family, song, { 1 }));
        EXPECT_TRUE (verdict.faults.empty()) << nameOf (family) << ": " << verdict.describe();
    }
}
