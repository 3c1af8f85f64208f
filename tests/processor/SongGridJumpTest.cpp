#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <cmath>

// A host that jumps where the plug-in has the least to go on: right after a tempo change, right after another
// jump, and from a block boundary on which a step begins. Judged against the notes the song position alone
// calls for.
using namespace SongGrid;

namespace
{
constexpr double rate = 48000.0;

// The notes from sample from on.
NoteList from (const NoteList& notes, juce::int64 sample)
{
    NoteList later;
    for (const auto& n : notes)
        if (n.sample >= sample)
            later.push_back (n);
    return later;
}

// A jump by the given beats from where the host's song is.
HostSession::TransportChange jumpBy (double beats)
{
    return [beats] (auto& t) { t.locate (t.getPpq() + beats); };
}

double beatsOver (juce::int64 samples, double bpm) { return (double) samples * bpm / 60.0 / rate; }
} // namespace

TEST (SongGrid, AJumpRightAfterATempoChangeOrAnotherJumpIsHeardAsInASteadyStretch)
{
    struct Case
    {
        juce::String name;
        SongScript script;
        juce::int64 from, length;
        int block;
    };

    // Each jump starts 0.19 beats into a sixteenth: by a quarter beat it skips one step and lands on none, by an
    // eighth it lands past the next step or back short of it, and the landing is far from any step.
    constexpr double jumpFrom = 10.19;
    std::vector<Case> cases;

    for (const auto& tempi : { std::pair { 120.0, 180.0 }, std::pair { 120.0, 240.0 }, std::pair { 60.0, 240.0 } })
        for (const auto block : { 4096, 8192 })
            for (const auto blocksAfter : { 1, 2, 3 })
                for (const auto by : { 0.25, 0.125, -0.125, -0.25 })
                {
                    const auto fromBpm = tempi.first, toBpm = tempi.second;
                    const juce::int64 change = 16 * block, jump = change + blocksAfter * block;
                    auto script = playFrom (jumpFrom - beatsOver (change, fromBpm) - beatsOver (jump - change, toBpm),
                                            fromBpm, rate);
                    script.at (change, [toBpm] (auto& t) { t.setTempo (toBpm); }).at (jump, jumpBy (by));
                    cases.push_back ({ juce::String (fromBpm) + " to " + juce::String (toBpm) + " BPM, a jump by "
                                           + juce::String (by) + " " + juce::String (blocksAfter) + " blocks after",
                                       script, change, jump + (juce::int64) (3.0 * 60.0 / toBpm * rate), block });
                }

    for (const auto block : { 4096, 8192 })
        for (const auto first : { 0.25, -0.25 })
            for (const auto blocksApart : { 1, 2 })
                for (const auto second : { 0.25, 0.125, -0.125, -0.25 })
                {
                    const juce::int64 jump = 16 * block, next = jump + blocksApart * block;
                    auto script = playFrom (jumpFrom - beatsOver (jump, 120.0), 120.0, rate);
                    script.at (jump, jumpBy (first)).at (next, jumpBy (second));
                    cases.push_back ({ "a jump by " + juce::String (first) + ", then by " + juce::String (second) + " "
                                           + juce::String (blocksApart) + " blocks after",
                                       script, jump, next + sampleOf (3.0), block });
                }

    // From 240 to 60 BPM at blocks shorter than a pace is measured over: a nudge forward across a step, by less than
    // the old tempo would have taken the song, is a jump once the host has moved on at the new one.
    for (const auto blocksAfter : { 2, 3 })
    {
        constexpr int block = 512;
        const juce::int64 change = 16 * block, jump = change + blocksAfter * block;
        auto script = playFrom (10.235 - beatsOver (change, 240.0) - beatsOver (jump - change, 60.0), 240.0, rate);
        script.at (change, [] (auto& t) { t.setTempo (60.0); }).at (jump, jumpBy (0.03));
        cases.push_back ({ "240 to 60 BPM, a nudge by 0.03 " + juce::String (blocksAfter) + " blocks after", script,
                           change, jump + (juce::int64) rate, block });
    }

    // Back onto the sixteenth behind, and again a few blocks on.
    for (const auto block : { 1024, 8192 })
    {
        auto script = playFrom (0.0);
        script.at (131072, jumpBy (-0.1)).at (147456, jumpBy (-0.1));
        cases.push_back ({ "two nudges back by a tenth of a beat", script, 131072, 147456 + sampleOf (3.0), block });
    }

    for (const auto& c : cases)
        for (const auto style : { PositionStyle::exact, PositionStyle::summed })
            EXPECT_TRUE (sameEvents (from (c.script.expected (c.length), c.from),
                                     from (notesPlayed (c.script, c.length, { c.block }, style), c.from), reportSlack))
                << c.name << ", block size " << c.block << ", position style " << (int) style;
}

TEST (SongGrid, AJumpFromABlockBoundaryOnAStepPlaysTheStepItLandsOn)
{
    // The last block ends where a step begins, the chainer's on beat 4 or only the block's on 4.25; the host
    // jumps forward from there within the same beat, between two steps or onto one.
    auto sizes = gridBlockSizes();
    sizes.push_back ({ 480 });
    sizes.push_back ({ 1000 });

    for (const auto step : { 4.0, 4.25 })
        for (const auto by : { 0.35, 0.5 })
        {
            auto script = playFrom (0.0);
            script.at (sampleOf (step), jumpBy (by));
            const auto length = sampleOf (step + 2.0);
            const auto expected = script.expected (length);

            for (const auto& s : sizes)
                for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
                    EXPECT_TRUE (sameEvents (expected, notesPlayed (script, length, s, style), reportSlack))
                        << "from beat " << step << " by " << by << ", " << describeBlockSizes (s) << ", position style "
                        << (int) style;
        }
}

TEST (SongGrid, ANudgeBackInTheSecondBlockAfterAStartStrikesTheCrossedSixteenthAgain)
{
    // A start on beat 0 and, at the second block, a move back onto the sixteenth behind: no ramp runs backwards.
    struct Case
    {
        double bpm, rate;
        int block;
        PositionStyle style;
        juce::AudioProcessor::WrapperType format;
    };

    const Case cases[] {
        { 120.0, 48000.0, 8192, PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
        { 200.0, 48000.0, 4096, PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3 },
        { 120.0, 44100.0, 8192, PositionStyle::rounded, juce::AudioProcessor::wrapperType_VST3 },
        { 120.0, 48000.0, 8192, PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2 },
    };

    for (const auto& c : cases)
    {
        auto script = playFrom (0.0, c.bpm, c.rate);
        script.at (c.block, [] (auto& t) { t.locate (std::floor (t.getPpq() * stepsPerBeat) / stepsPerBeat); });
        const auto length = c.block + sampleOf (2.0, c.bpm, c.rate);
        EXPECT_TRUE (sameEvents (script.expected (length), notesPlayed (script, length, { c.block }, c.style, c.format),
                                 reportSlack))
            << c.bpm << " BPM at " << c.rate << " Hz, blocks of " << c.block << ", position style " << (int) c.style;
    }
}

TEST (SongGrid, AJumpBackToJustBeforeTheBeatTheSongIsInStrikesThatBeatOnItsPlace)
{
    // Late in beat 2, the host goes back to a part of a sample before it and changes its tempo a block later: the
    // song is then short of the beat's report, and its first sixteenth and those after keep their places.
    const auto jump = sampleOf (1.0) - 10;
    const auto length = jump + sampleOf (1.0);
    for (const auto samplesBefore : { 0.25, 0.75 })
    {
        const auto before = beatsOver (1, 120.0) * samplesBefore;
        for (const auto style : { PositionStyle::exact, PositionStyle::summed })
        {
            auto script = playFrom (2.0);
            script.at (jump, [before] (auto& t) { t.locate (2.0 - before); })
                .at (jump + 1, [] (auto& t) { t.setTempo (121.0); });

            const std::vector<int> sizes { 1 };
            EXPECT_TRUE (sameEvents (script.expectedInBlocks (length, sizes),
                                     notesPlayed (script, length, sizes, style), reportSlack))
                << samplesBefore << " of a sample before, position style " << (int) style;
        }
    }
}
