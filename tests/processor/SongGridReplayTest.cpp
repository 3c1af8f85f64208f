#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <algorithm>

// A host that stands still, plays a stretch again or jumps back, where its blocks fall: the plug-in has played
// a block before it learns what the host did next, and what it played there is heard. Each script is placed
// on the blocks of the sizes it runs at, and judged against the song as those blocks first cover it.
using namespace SongGrid;

namespace
{
constexpr juce::int64 beat = 24000; // samples at 120 BPM and 48 kHz
constexpr juce::int64 sixteenth = beat / stepsPerBeat;

struct Block
{
    juce::int64 start, end;
};

// The blocks a script's host plays at the block sizes given, from the first that starts at or after from, far
// enough on to hold a block of every kind a test looks for.
std::vector<Block> blocksFrom (const SongScript& script, juce::int64 from, const std::vector<int>& sizes)
{
    const auto starts = script.session().blockStarts (from + 32 * 8192, sizes);
    std::vector<Block> blocks;
    for (size_t b = 0; b + 1 < starts.size(); ++b)
        if (starts[b] >= from)
            blocks.push_back ({ starts[b], starts[b + 1] });
    return blocks;
}

// A jump made within a step's first samples cuts the note the step has on its way: none is made there.
bool afterANotesDelay (juce::int64 sample) { return sample % sixteenth > 2 * noteDelay; }

::testing::AssertionResult playsTheSongInBlocks (const SongScript& script, juce::int64 length,
                                                 const std::vector<int>& sizes, PositionStyle style)
{
    return sameEvents (script.expectedInBlocks (length, sizes), notesPlayed (script, length, sizes, style),
                       reportSlack);
}
} // namespace

TEST (SongGrid, ABlockThatHeldTheLoopWrapPlayedAgainWrapsOnce)
{
    // A loop of two beats: the host plays the block in which it wrapped once more, from that block's start.
    // The next pass's notes follow its own samples, and nothing is struck inside a step.
    SongScript loop;
    loop.at (0, [] (auto& t) { t.playLoop (0.0, 2.0); });

    for (const auto& sizes : gridBlockSizes())
    {
        const auto blocks = blocksFrom (loop, 0, sizes);
        const auto wrap =
            *std::find_if (blocks.begin(), blocks.end(), [] (const Block& b) { return b.end >= 2 * beat; });

        auto script = loop;
        script.at (wrap.end, [from = wrap.start] (auto& t) { t.locate ((double) from / beat); });

        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (playsTheSongInBlocks (script, wrap.end + 6 * beat, sizes, style))
                << describeBlockSizes (sizes) << ", position style " << (int) style;
    }
}

TEST (SongGrid, AJumpBackByLessThanTheLastBlockIsPlayedAsAJump)
{
    // Back from the end of a block, to a sample inside it, by more than a rounding host's half tick: onto a step,
    // which is struck again, or between two steps, where nothing is struck and the next step follows on time.
    // Where no block is that long, the jump back is longer than the block.
    constexpr juce::int64 beyondRounding = 16;
    const auto song = playFrom (0.0);

    for (const auto& sizes : gridBlockSizes())
        for (const juce::int64 fromStep : { juce::int64 { 0 }, sixteenth / 2 })
        {
            const auto blocks = blocksFrom (song, 2 * beat, sizes);
            const auto longest =
                std::max_element (blocks.begin(), blocks.end(),
                                  [] (const Block& a, const Block& b) { return a.end - a.start < b.end - b.start; });
            const auto blocksLongEnough = longest->end - longest->start > beyondRounding;

            const auto jump = *std::find_if (blocks.begin(), blocks.end(),
                                             [&] (const Block& b)
                                             {
                                                 const auto back = (b.end - fromStep) % sixteenth;
                                                 return back >= beyondRounding && afterANotesDelay (b.end)
                                                     && (! blocksLongEnough || back < b.end - b.start);
                                             });
            const auto landing = jump.end - (jump.end - fromStep) % sixteenth;

            auto script = song;
            script.at (jump.end, [landing] (auto& t) { t.locate ((double) landing / beat); });

            for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
                EXPECT_TRUE (playsTheSongInBlocks (script, jump.end + 2 * beat, sizes, style))
                    << "back " << jump.end - landing << " samples at " << jump.end << ", " << describeBlockSizes (sizes)
                    << ", position style " << (int) style;
        }
}

TEST (SongGrid, AStepNearTheEndOfABlockThatTheHostPlaysAgainSoundsOnTime)
{
    // The host stands still through one block and then moves on: it plays that block's samples again. A step on
    // the block's last sample, or a few before it, sounds where the block first reached it. A jump a beat
    // before puts the step there.
    const auto song = playFrom (0.0);
    auto sizesToRun = gridBlockSizes();
    sizesToRun.push_back ({ 500 });

    for (const auto& sizes : sizesToRun)
    {
        const auto blocks = blocksFrom (song, beat, sizes);
        const auto placed =
            std::find_if (blocks.begin(), blocks.end(), [] (const Block& b) { return afterANotesDelay (b.start); })
                ->start;
        const auto stands = *std::find_if (blocks.begin(), blocks.end(),
                                           [placed] (const Block& b) { return b.start >= placed + beat; });

        for (juce::int64 beforeEnd = 0; beforeEnd < std::min<juce::int64> (5, stands.end - stands.start); ++beforeEnd)
        {
            const auto step = stands.end - 1 - beforeEnd;
            auto script = song;
            script.at (placed, [=] (auto& t) { t.locate (8.25 - (double) (step - placed) / beat); })
                .at (stands.start, [] (auto& t) { t.setStalled (true); })
                .at (stands.end, [] (auto& t) { t.setStalled (false); });

            EXPECT_TRUE (playsTheSongInBlocks (script, stands.end + 2 * beat, sizes, PositionStyle::exact))
                << "a step " << beforeEnd << " samples before the end of the block at " << stands.start << ", "
                << describeBlockSizes (sizes);
        }
    }
}
