#include "host/HostSession.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

// What the plug-in plays where the host's transport moves: judged against the notes the song position alone
// calls for. Each of the blocks 1-4 that the default chainer plays in turn, a beat each, gives its four steps
// keys of their own, so that a key names its beat and sixteenth.
namespace
{
constexpr int stepsPerBeat = 4;

// A step's note may follow the song by a few samples more where a loop restart or a landing reports it.
constexpr int reportSlack = 3;

int keyOf (juce::int64 sixteenth)
{
    const auto beat = sixteenth / stepsPerBeat;
    return 36 + 12 * (int) (beat % 4) + 2 * (int) (sixteenth % stepsPerBeat);
}

void set (Vuvedo2AudioProcessor& p, const juce::String& id, float value)
{
    p.setValueToValueTree (p.getParamIds().indexOf (id), value);
}

void giveEachStepAKey (Vuvedo2AudioProcessor& p)
{
    for (int b = 1; b <= 4; ++b)
        for (int s = 1; s <= stepsPerBeat; ++s)
        {
            set (p, "blk" + juce::String (b) + "_oct_stp" + juce::String (s), (float) (b - 1));
            set (p, "blk" + juce::String (b) + "_pitch_stp" + juce::String (s), (float) (2 * (s - 1)));
        }
}

// A host's transport script, and the notes its song calls for: a note-on for every sixteenth the song
// reaches, five samples after it, with that sixteenth's key. The song is the host's own, sample by sample:
// where it lands on a sixteenth (a start, a jump, a wrap) that sixteenth plays; where it stands, nothing does.
struct SongScript
{
    double sampleRate = 48000.0, bpm = 120.0;
    std::vector<std::pair<juce::int64, HostSession::TransportChange>> changes;

    SongScript& at (juce::int64 sample, HostSession::TransportChange change)
    {
        changes.emplace_back (sample, std::move (change));
        return *this;
    }

    HostSession session (PositionStyle style = PositionStyle::exact) const
    {
        HostSession s (sampleRate, bpm);
        s.setPositionStyle (style);
        for (const auto& [sample, change] : changes)
            s.transportAt (sample, change);
        return s;
    }

    NoteList expected (juce::int64 length) const
    {
        ScriptedTransport song (sampleRate, bpm);
        auto change = changes.begin();
        NoteList notes;
        auto last = std::numeric_limits<double>::quiet_NaN();
        auto wasPlaying = false;

        const auto strike = [&] (juce::int64 sixteenth, juce::int64 sample)
        {
            if (sample + 5 < length)
                notes.push_back ({ sample + 5, juce::MidiMessage::noteOn (1, keyOf (sixteenth), (juce::uint8) 120) });
        };

        for (juce::int64 s = 0; s < length; ++s)
        {
            for (; change != changes.end() && change->first <= s; ++change)
                change->second (song);

            const auto playing = song.getPosition()->getIsPlaying();
            const auto ppq = song.getPpq();
            const auto beatsPerSample = song.getPosition()->getBpm().orFallback (120.0) / 60.0 / sampleRate;

            if (playing)
            {
                const auto sixteenths = ppq * stepsPerBeat;
                const auto runsOn = wasPlaying && std::abs (ppq - (last + beatsPerSample)) < 1.0e-9;
                const auto stands = wasPlaying && ppq == last;

                if (runsOn)
                {
                    // Every sixteenth the song passed since the last sample.
                    for (auto q = (juce::int64) std::floor (last * stepsPerBeat) + 1; (double) q <= sixteenths; ++q)
                        strike (q, s);
                }
                else if (! stands)
                {
                    // Landed: a sixteenth it lands on within a sample plays at once.
                    const auto q = (juce::int64) std::floor (sixteenths);
                    if (ppq - (double) q / stepsPerBeat < beatsPerSample)
                        strike (q, s);
                }
            }

            wasPlaying = playing;
            last = ppq;
            song.advance (1);
        }

        return notes;
    }
};

const std::vector<std::vector<int>>& gridBlockSizes()
{
    static const std::vector<std::vector<int>> sizes {
        { 1 }, { 7 }, { 64 }, { 512 }, { 4096 }, { 8192 }, { 13, 500, 1, 4096, 77, 2, 8192 }
    };
    return sizes;
}

::testing::AssertionResult playsTheSong (const SongScript& script, juce::int64 length,
                                         PositionStyle style = PositionStyle::exact)
{
    const auto expected = script.expected (length);
    const auto session = script.session (style);

    for (const auto& sizes : gridBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        giveEachStepAKey (p);
        const auto played = noteOnsOf (session.run (p, length, sizes).midiOut);
        if (auto same = sameEvents (expected, played, reportSlack); ! same)
            return same << ", " << describeBlockSizes (sizes);
    }

    return ::testing::AssertionSuccess();
}

juce::int64 sampleOf (double ppq, double bpm = 120.0, double rate = 48000.0)
{
    return (juce::int64) std::llround (ppq * 60.0 / bpm * rate);
}

SongScript playFrom (double ppq, double bpm = 120.0, double rate = 48000.0)
{
    SongScript script { rate, bpm, {} };
    script.at (0,
               [ppq] (auto& t)
               {
                   t.locate (ppq);
                   t.play();
               });
    return script;
}
} // namespace

TEST (SongGrid, TheScriptsOwnSongIsWhatASteadyRunPlays) { EXPECT_TRUE (playsTheSong (playFrom (0.0), 4 * 24000)); }

TEST (SongGrid, AJumpOntoAStepPlaysThatStep)
{
    struct Case
    {
        const char* name;
        SongScript script;
        juce::int64 length;
    };

    auto loopAt = [] (double start, double end, double bpm = 120.0)
    {
        SongScript script { 48000.0, bpm, {} };
        script.at (0, [start, end] (auto& t) { t.playLoop (start, end); });
        return script;
    };

    const Case cases[] {
        { "onto the third sixteenth of beat 8", playFrom (0.0).at (sampleOf (2.56), [] (auto& t) { t.locate (8.5); }),
          6 * 24000 },
        { "back onto beat 0", playFrom (0.0).at (sampleOf (0.512), [] (auto& t) { t.locate (0.0); }), 3 * 24000 },
        { "back onto the loop start in the first pass",
          loopAt (0.0, 3.0).at (sampleOf (0.512), [] (auto& t) { t.locate (0.0); }), 5 * 24000 },
        { "back onto the loop start in the second pass",
          loopAt (0.0, 3.0).at (sampleOf (3.512), [] (auto& t) { t.locate (0.0); }), 8 * 24000 },
        { "back onto a loop start between two samples in the fourth pass",
          loopAt (5.0, 8.0, 175.5).at (sampleOf (9.6, 175.5), [] (auto& t) { t.locate (5.0); }),
          sampleOf (16.0, 175.5) },
    };

    for (const auto& c : cases)
        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (playsTheSong (c.script, c.length, style)) << c.name << ", position style " << (int) style;
}

TEST (SongGrid, ALoopOfAHairsLengthPlaysOnWithoutFault)
{
    // Far more passes in one host block than an int counts.
    SongScript script;
    script.at (0, [] (auto& t) { t.playLoop (1.0, 1.0 + 1.0e-11); });

    for (const auto& sizes : gridBlockSizes())
    {
        Vuvedo2AudioProcessor p;
        const auto result = script.session().run (p, 3 * 8192, sizes);
        EXPECT_EQ (result.peak, 0.0f) << describeBlockSizes (sizes);
    }
}

TEST (SongGrid, AHostThatGivesNeitherBeatNorTempoPlaysTheSongAtTheDefaultTempo)
{
    EXPECT_TRUE (playsTheSong (playFrom (0.0), 10 * 48000, PositionStyle::sampleOnly));
}

TEST (SongGrid, AJumpOntoTheLoopEndOfAHostThatPlaysOnPastItFollowsTheSong)
{
    SongScript script;
    script.at (0, [] (auto& t) { t.playLoop (0.0, 3.0); }).at (sampleOf (2.56), [] (auto& t) { t.locate (3.0); });
    for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
        EXPECT_TRUE (playsTheSong (script, 12 * 24000, style)) << "position style " << (int) style;
}

TEST (SongGrid, AHostThatRepeatsOrSkipsAFewSamplesHasItsNotesFollowItsSong)
{
    struct Case
    {
        const char* name;
        double bpm;
        double from;
        int by;
        PositionStyle style;
    };

    // Moved where no sixteenth lies within the samples repeated or skipped.
    const Case cases[] {
        { "a 256-sample block played again at 20 BPM", 20.0, 1.1, -256, PositionStyle::exact },
        { "a 40-sample block played again at 120 BPM", 120.0, 1.1, -40, PositionStyle::exact },
        { "40 samples skipped at 120 BPM", 120.0, 1.1, 40, PositionStyle::exact },
        { "40 samples played again by a host that sums its beats", 120.0, 1.1, -40, PositionStyle::summed },
        { "40 samples played again by a host that rounds its beats", 120.0, 1.1, -40, PositionStyle::rounded },
    };

    for (const auto& c : cases)
    {
        const auto at = sampleOf (c.from, c.bpm);
        auto script = playFrom (0.0, c.bpm);
        script.at (at, [target = (double) (at + c.by) * c.bpm / 60.0 / 48000.0] (auto& t) { t.locate (target); });
        EXPECT_TRUE (playsTheSong (script, at + sampleOf (3.0, c.bpm), c.style)) << c.name;
    }
}

TEST (SongGrid, ARoundingHostStaysOnTheSongAfterATempoChange)
{
    SongScript script { 96000.0, 175.5, {} };
    script.at (0, [] (auto& t) { t.play(); }).at (122880, [] (auto& t) { t.setTempo (97.3); });
    EXPECT_TRUE (playsTheSong (script, 122880 + sampleOf (4.0, 97.3, 96000.0), PositionStyle::rounded));
}

TEST (SongGrid, ATransportThatStallsOnAStepStrikesItOnceAndFollowsTheSongWhenItMovesOn)
{
    // At 60 BPM a sixteenth is longer than the largest block: the song the plug-in runs on from the stall's
    // first block reaches no further step. A start inside a chainer step plays its block from the first step,
    // so the host that stalls from its start does so on a chainer step.
    constexpr double bpm = 60.0;
    constexpr juce::int64 stood = 10 * 48000;
    const auto stall = sampleOf (0.5, bpm);

    auto midSong = playFrom (2.0, bpm);
    midSong.at (stall, [] (auto& t) { t.setStalled (true); })
        .at (stall + stood, [] (auto& t) { t.setStalled (false); });

    SongScript fromTheStart { 48000.0, bpm, {} };
    fromTheStart
        .at (0,
             [] (auto& t)
             {
                 t.locate (2.0);
                 t.setStalled (true);
                 t.play();
             })
        .at (stood, [] (auto& t) { t.setStalled (false); });

    for (const auto* script : { &midSong, &fromTheStart })
        for (const auto style : { PositionStyle::exact, PositionStyle::summed, PositionStyle::rounded })
            EXPECT_TRUE (playsTheSong (*script, stall + stood + sampleOf (2.0, bpm), style))
                << (script == &midSong ? "mid-song, " : "from the start, ") << "position style " << (int) style;
}
