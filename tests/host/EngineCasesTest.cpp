/*
 * Checks the note output of the hosted VST3 plug-in, and once of the LV2 build, against expected
 * MIDI built on a sixteenth-note grid, at the block sizes of sessionBlockSizes. Each test sets raw
 * parameter values through ParameterSetter, which normalises them by the golden table. It then
 * scripts a HostSession that idles for lead samples before playing and calls run, which shifts the
 * output back by lead so that sample 0 is the transport start. Expected lists come from sixteenths
 * or notesOf and are cut with before to the span compared. One plug-in instance serves the whole
 * suite, and SetUp resets every parameter to its default so no test sees another's settings.
 */
#include "GoldenParamTable.h"
#include "HostSession.h"
#include "HostedPlugin.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace
{
constexpr int sixteenth = 6000; // samples at 120 BPM and 48 kHz
// A beat is four sixteenths, 24000 samples, which is half a second at 48 kHz as 120 BPM requires;
// a bar of four beats is 96000.
constexpr int beat = 4 * sixteenth;
constexpr int bar = 4 * beat;

// Parameter indexes, looked up by id in the golden table.
const int blk1Oct = goldenParamIndex ("blk1_oct_stp1"), blk1Shift = goldenParamIndex ("blk1_shift_stp1"),
          globalOct = goldenParamIndex ("global_oct"), globalSwing = goldenParamIndex ("global_swg"),
          transpMidi = goldenParamIndex ("transp_miditp"), transpose = goldenParamIndex ("transp_tp"),
          transpOrder = goldenParamIndex ("transp_order"), trigOnOff = goldenParamIndex ("mtrig_onoff"),
          trigMode = goldenParamIndex ("mtrig_mode"), bcSize = goldenParamIndex ("bc_seqsize"),
          bcSpeed = goldenParamIndex ("bc_seqspd"), scale = goldenParamIndex ("scaler_n_scale");
// Blocks are zero-based here and one-based in the ids: blkId (0, "seqdiv") gives "blk1_seqdiv".
juce::String blkId (int block, const char* name) { return "blk" + juce::String (block + 1) + "_" + name; }
int blkDivide (int block) { return goldenParamIndex (blkId (block, "seqdiv")); }
int blkSize (int block) { return goldenParamIndex (blkId (block, "seqsize")); }
// Steps are zero-based as well: blkPitch (1, 2) looks up "blk2_pitch_stp3".
int blkPitch (int block, int step) { return goldenParamIndex (blkId (block, "pitch_stp") + juce::String (step + 1)); }

// Sets parameters the way a host does, normalised by each row's range.
class ParameterSetter
{
public:
    explicit ParameterSetter (juce::AudioProcessor& p)
        : processor (p)
    {
    }

    void set (int index, float value)
    {
        // The value is in the parameter's own units, and dividing by the row's end maps a range
        // starting at 0 onto the 0 to 1 value a host sends; for example, 3 on a row ending at 6
        // becomes 0.5. rows is indexed by position, so the table's rows must be in parameter index
        // order.
        processor.getParameters()[index]->setValueNotifyingHost (value / rows[(size_t) index].end);
    }

    void resetAll()
    {
        // Every row is set, not just the ones a test changed, so values left by an earlier test or
        // case are undone.
        for (const auto& row : rows)
            set (row.index, row.defaultValue);
    }

private:
    juce::AudioProcessor& processor;
    // Read afresh for each setter, and SetUp makes one per test.
    const std::vector<GoldenParamRow> rows = readGoldenParamTable();
};

// Steps of the default gate: the note-on comes six samples after the step, the note-off half a step later.
struct Step
{
    juce::int64 start;
    int length, note;
};

// Turns steps into the note-ons and note-offs the plug-in is expected to send, sorted by sample.
// For a step at 6000 of length 6000, the note-on lands at 6006 and the note-off at 6000 + 5 + 3000
// = 9005. stable_sort keeps the push order of events on one sample.
NoteList notesOf (const std::vector<Step>& steps)
{
    NoteList notes;
    for (const auto& step : steps)
    {
        notes.push_back ({ step.start + 6, juce::MidiMessage::noteOn (1, step.note, (juce::uint8) 120) });
        notes.push_back ({ step.start + 5 + step.length / 2, juce::MidiMessage::noteOff (1, step.note) });
    }
    std::stable_sort (notes.begin(), notes.end(), [] (const auto& a, const auto& b) { return a.sample < b.sample; });
    return notes;
}

// A chainer step of one beat plays a block's steps (four by default) times its clock multiplier.
NoteList sixteenths (int count, const std::function<int (int)>& pitchAt, int stepLength = sixteenth)
{
    // Step k starts at k * stepLength, so 16 steps of a sixteenth fill one bar, and 32 steps of
    // half that length fill it too.
    std::vector<Step> steps;
    for (int k = 0; k < count; ++k)
        steps.push_back ({ (juce::int64) k * stepLength, stepLength, pitchAt (k) });
    return notesOf (steps);
}

// Takes the list by value and drops every event at or after end, so a run longer than the span
// compared adds nothing to the comparison.
NoteList before (NoteList events, juce::int64 end)
{
    events.erase (std::remove_if (events.begin(), events.end(), [end] (const auto& e) { return e.sample >= end; }),
                  events.end());
    return events;
}

// Every session idles stopped for a while before the transport starts, as a host does: a run on the same
// instance then starts like the first, with no note of the run before still held.
constexpr int lead = 1000;

// At sample 0 the transport is located and its loop is set to 0 to 4 ppq; play comes at lead. With
// loopOneBar, the one-bar loop is active from the start.
HostSession playingFrom (double ppq, bool loopOneBar = false)
{
    HostSession session;
    session.transportAt (0,
                         [ppq, loopOneBar] (auto& t)
                         {
                             t.locate (ppq);
                             t.setLoop (0.0, 4.0);
                             t.setLooping (loopOneBar);
                         });
    session.transportAt (lead, [] (auto& t) { t.play(); });
    return session;
}

HostSession playingFromZero() { return playingFrom (0.0); }

struct NoteCase
{
    const char* name;
    std::vector<std::pair<int, float>> params;
    std::function<NoteList()> expected;
};

class EngineCases : public ::testing::Test
{
protected:
    // The plug-in is loaded once for the suite and owned through this raw pointer until
    // TearDownTestSuite deletes it; a failed load leaves it null, and SetUp then fails each test.
    static void SetUpTestSuite() { plugin = HostedPlugin::loadVst3().release(); }
    static void TearDownTestSuite()
    {
        delete plugin;
        plugin = nullptr;
    }

    void SetUp() override
    {
        ASSERT_NE (plugin, nullptr);
        setter = std::make_unique<ParameterSetter> (*plugin);
        // The shared instance keeps parameter values between tests, so each test starts from the
        // table's defaults.
        setter->resetAll();
    }

    // The events of a run, counted from the transport's start.
    static NoteList run (juce::AudioProcessor& processor, const HostSession& session, juce::int64 samples,
                         const std::vector<int>& blockSizes)
    {
        // The processor runs lead samples longer than asked, because the first lead samples are
        // the stopped idle before play.
        const auto result = session.run (processor, samples + lead, blockSizes);

        // The plug-in's message-thread work (keys written back to their parameters) runs as in a host.
        pumpMessages (20);

        NoteList events;
        for (auto e : result.midiOut)
        {
            // Moves events to transport-relative samples and drops any sent during the idle.
            e.sample -= lead;
            if (e.sample >= 0)
                events.push_back (e);
        }
        return events;
    }

    NoteList run (const HostSession& session, juce::int64 samples, const std::vector<int>& blockSizes)
    {
        return run (*plugin, session, samples, blockSizes);
    }

    static juce::AudioPluginInstance* plugin;
    std::unique_ptr<ParameterSetter> setter;
};

juce::AudioPluginInstance* EngineCases::plugin = nullptr;
} // namespace

TEST_F (EngineCases, NotesFollowPitchOctaveTransposerScaleAndClockAtEveryBlockSize)
{
    const std::vector<NoteCase> cases {
        { "default pattern", {}, [] { return sixteenths (16, [] (int) { return 60; }); } },
        { "global octave +1", { { globalOct, 3.0f } }, [] { return sixteenths (16, [] (int) { return 72; }); } },
        { "global octave -2", { { globalOct, 0.0f } }, [] { return sixteenths (16, [] (int) { return 36; }); } },
        { "step octave +2 on block 1 step 1",
          { { blk1Oct, 4.0f } },
          [] { return sixteenths (16, [] (int k) { return k == 0 ? 84 : 60; }); } },
        { "step pitch on every block",
          { { blkPitch (0, 1), 4.0f }, { blkPitch (1, 2), 7.0f }, { blkPitch (3, 3), 11.0f } },
          [] {
              // Block b's step s is chainer sixteenth 4b + s: block 1 step 2 is k 1, block 2 step
              // 3 is k 6 and block 4 step 4 is k 15. Here the pitch values 4, 7 and 11 raise 60 by
              // as many semitones.
              return sixteenths (16, [] (int k) { return k == 1 ? 64 : k == 6 ? 67 : k == 15 ? 71 : 60; });
          } },
        { "major scale quantises C# down to C",
          { { scale, 1.0f }, { blkPitch (0, 1), 1.0f } },
          [] { return sixteenths (16, [] (int) { return 60; }); } },
        { "transpose +1 before the scale",
          { { scale, 1.0f }, { transpose, 13.0f } },
          [] { return sixteenths (16, [] (int) { return 60; }); } },
        { "transpose +1 after the scale",
          { { scale, 1.0f }, { transpose, 13.0f }, { transpOrder, 1.0f } },
          [] { return sixteenths (16, [] (int) { return 61; }); } },
        { "transpose -12", { { transpose, 0.0f } }, [] { return sixteenths (16, [] (int) { return 48; }); } },
        { "clock x2 on blocks 1 to 4",
          { { blkDivide (0), 1.0f }, { blkDivide (1), 1.0f }, { blkDivide (2), 1.0f }, { blkDivide (3), 1.0f } },
          []
          {
              // Doubling each block's clock halves the step to 3000 samples, so 32 notes fill the
              // bar.
              return sixteenths (
                  32, [] (int) { return 60; }, sixteenth / 2);
          } },
        { "one step in block 1: a step of a whole beat",
          { { blkSize (0), 0.0f }, { blkPitch (0, 0), 2.0f }, { blkPitch (0, 1), 5.0f } },
          []
          {
              // With one step, block 1 holds its first step, raised to 62, for the whole beat, and
              // its second-step pitch of 5 never sounds; blocks 2 to 4 keep their sixteenths from
              // k = 4.
              std::vector<Step> steps { { 0, beat, 62 } };
              for (int k = 4; k < 16; ++k)
                  steps.push_back ({ (juce::int64) k * sixteenth, sixteenth, 60 });
              return notesOf (steps);
          } },
        { "chainer step of two beats: eighths",
          { { bcSpeed, 1.0f }, { blkPitch (0, 0), 2.0f } },
          []
          {
              // Each block step now lasts an eighth, 12000 samples, so 8 notes fill the bar, and
              // only the first, block 1 step 1, is raised to 62.
              return sixteenths (
                  8, [] (int k) { return k % 4 == 0 && k < 4 ? 62 : 60; }, 2 * sixteenth);
          } },
        { "chainer of two steps",
          { { bcSize, 1.0f }, { blkPitch (1, 0), 2.0f } },
          [] { return sixteenths (16, [] (int k) { return k % 8 == 4 ? 62 : 60; }); } },
    };

    // One session serves every case; its position style is set again before each exact run, since
    // the inner loop leaves it at summed.
    auto session = playingFromZero();

    for (const auto& c : cases)
    {
        // Every case starts from defaults, so parameters of the case before do not carry over.
        setter->resetAll();
        for (const auto& [index, value] : c.params)
            setter->set (index, value);

        for (const auto& blockSizes : sessionBlockSizes())
        {
            session.setPositionStyle (PositionStyle::exact);
            // Runs 8192 samples past the bar, more than the largest block, and keeps only the bar
            // itself.
            const auto actual = before (run (session, bar + 8192, blockSizes), bar);
            EXPECT_TRUE (sameEvents (before (c.expected(), bar), actual, 2))
                << c.name << ", first block size " << blockSizes[0];

            // A host that rounds its beat positions or sums them block by block hears the same notes.
            for (auto style : { PositionStyle::rounded, PositionStyle::summed })
            {
                session.setPositionStyle (style);
                // Rounded and summed runs are compared with the exact run rather than with the
                // expected list.
                EXPECT_TRUE (sameEvents (actual, before (run (session, bar + 8192, blockSizes), bar), 1))
                    << c.name << ", first block size " << blockSizes[0] << ", position style " << (int) style;
            }
        }
    }
}

TEST_F (EngineCases, SwingAndShiftDelayTheirStepsOnly)
{
    const auto session = playingFromZero();

    for (const auto& [name, index, value] : std::vector<std::tuple<const char*, int, float>> {
             { "swing", globalSwing, 2.0f }, { "shift of step 2", blk1Shift + 1, 1.0f } })
    {
        setter->resetAll();
        // blk1Shift + 1 relies on step 2's shift having the index after step 1's.
        setter->set (index, value);

        for (const auto& blockSizes : sessionBlockSizes())
        {
            // Only the first beat is checked: steps 1 and 3 must stay on the grid, while step 2
            // comes more than 500 samples late and still before step 3's slot.
            const auto ons = noteOnsOf (before (run (session, bar + 8192, blockSizes), beat));
            ASSERT_EQ (ons.size(), 4u) << name;
            EXPECT_NEAR ((double) ons[0].sample, 6.0, 2.0) << name;
            EXPECT_GT (ons[1].sample, sixteenth + 500) << name << ": the second step is late";
            EXPECT_LT (ons[1].sample, 2 * sixteenth) << name;
            EXPECT_NEAR ((double) ons[2].sample, 2.0 * sixteenth + 6.0, 2.0) << name;
        }
    }
}

TEST_F (EngineCases, AStartInTheMiddleOfABeatPlaysAtOnceAndFindsTheSongGridAtTheNextBeat)
{
    const auto session = playingFrom (0.6);
    // 0.6 ppq is 14400 samples into the song; adding it turns run's transport-relative samples
    // into song samples below.
    const auto startSample = (juce::int64) (0.6 * beat);

    for (const auto& blockSizes : sessionBlockSizes())
    {
        const auto ons = noteOnsOf (run (session, bar, blockSizes));
        ASSERT_GE (ons.size(), 10u);
        // The first note comes at once, 6 samples after the start, rather than waiting for the
        // next sixteenth.
        EXPECT_NEAR ((double) ons.front().sample, 6.0, 2.0) << "first block size " << blockSizes[0];

        for (const auto& on : ons)
        {
            const auto songSample = on.sample + startSample;
            // From the second beat, song sample 24000, on, each note-on must sit 6 samples after a
            // sixteenth of the song grid; for example, a note-on at transport sample 9606 is song
            // sample 24006.
            if (songSample >= beat)
                EXPECT_NEAR ((double) (songSample % sixteenth), 6.0, 2.0) << "note-on at song sample " << songSample;
        }
    }
}

TEST_F (EngineCases, ACountInPlaysNothingUntilTheSongStarts)
{
    const auto session = playingFrom (-1.0);
    // Locating at -1 ppq gives one beat, 24000 samples, of count-in, so a bar-long run leaves
    // three beats of song, which is 12 sixteenths.
    const auto expected = sixteenths (12, [] (int) { return 60; });

    for (const auto& blockSizes : sessionBlockSizes())
    {
        NoteList fromZero;
        // Shifts events to song samples, so any note during the count-in becomes negative and
        // fails the comparison.
        for (auto e : before (run (session, bar, blockSizes), bar))
            fromZero.push_back ({ e.sample - beat, e.message });

        EXPECT_TRUE (sameEvents (before (expected, 3 * beat), fromZero, 2)) << "first block size " << blockSizes[0];
    }
}

TEST_F (EngineCases, AStopEndsTheSoundingNoteInItsBlockAndNothingFollows)
{
    HostSession session = playingFromZero();
    // 13000 falls during the third note, which starts at 12006 and would otherwise end at 15005.
    constexpr juce::int64 stopAt = 2 * sixteenth + 1000;
    session.transportAt (lead + stopAt, [] (auto& t) { t.stop(); });

    for (const auto& blockSizes : sessionBlockSizes())
    {
        const auto events = run (session, bar, blockSizes);
        // Three notes and their three note-offs, with nothing after.
        ASSERT_EQ (noteOnsOf (events).size(), 3u);
        ASSERT_EQ (events.size(), 6u);
        EXPECT_TRUE (events.back().message.isNoteOff());
        EXPECT_GE (events.back().sample, stopAt - 1);
        EXPECT_LT (events.back().sample, stopAt + 4096);
    }
}

TEST_F (EngineCases, ALoopPlaysTheSamePassEveryTimeWhereverItsEndFalls)
{
    // A loop of one bar with a chainer of five steps, which do not divide it: the loop end falls on a block
    // boundary for some block sizes and inside a block for others.
    setter->set (bcSize, 4.0f);
    setter->set (blkPitch (0, 0), 2.0f);

    const auto session = playingFrom (0.0, true);

    for (const auto& blockSizes : sessionBlockSizes())
    {
        // Runs three bars plus slack; events of passes 1 and 2 are shifted back by whole bars and
        // must match the first pass.
        const auto events = run (session, 3 * bar + 8192, blockSizes);
        NoteList firstPass;
        for (const auto& e : events)
            if (e.sample < bar)
                firstPass.push_back (e);

        for (int pass = 1; pass < 3; ++pass)
        {
            NoteList thisPass;
            for (const auto& e : events)
                if (e.sample >= pass * bar && e.sample < (pass + 1) * bar)
                    thisPass.push_back ({ e.sample - pass * bar, e.message });

            EXPECT_TRUE (sameEvents (firstPass, thisPass, 2))
                << "pass " << pass << ", first block size " << blockSizes[0];
        }
    }
}

TEST_F (EngineCases, TransposeKeysMoveThePatternFromTheirBlockOn)
{
    // Turns on MIDI transposing, so input keys act on the pattern.
    setter->set (transpMidi, 1.0f);
    auto session = playingFromZero();

    // Each run begins with the key that leaves the pattern as it is, since a key stays in force.
    session.midiInAt (lead, juce::MidiMessage::noteOn (1, 72, (juce::uint8) 100));
    session.midiInAt (lead + 10, juce::MidiMessage::noteOff (1, 72));

    // The first transpose key is 60 and 72 leaves the pattern as it is: 74 is +2. The key comes well before
    // the fifth note, so that it lands in an earlier host block at every block size.
    session.midiInAt (lead + beat - 2000, juce::MidiMessage::noteOn (1, 74, (juce::uint8) 100));
    session.midiInAt (lead + beat - 1900, juce::MidiMessage::noteOff (1, 74));

    for (const auto& blockSizes : sessionBlockSizes())
    {
        // The first four notes come before the 74, which arrives 23000 samples into the session.
        // With 4096-sample blocks, that key falls in the block starting at 20480 and the fifth
        // note, at 25006, in the next block.
        const auto ons = noteOnsOf (before (run (session, bar + 8192, blockSizes), bar));
        ASSERT_EQ (ons.size(), 16u);
        for (size_t k = 0; k < ons.size(); ++k)
            EXPECT_EQ (ons[k].message.getNoteNumber(), k < 4 ? 60 : 62) << k << ", first block size " << blockSizes[0];
    }
}

TEST_F (EngineCases, TheTriggerKeyTogglesOrGatesTheChainer)
{
    // Turns the trigger key on; the loop below uses mode 0 for the toggle case and 1 for the gate
    // case.
    setter->set (trigOnOff, 1.0f);

    for (const auto toggle : { true, false })
    {
        setter->set (trigMode, toggle ? 0.0f : 1.0f);
        auto session = playingFromZero();
        // Toggle gets one press at one beat and another at three beats; gate gets one key held
        // from one beat to three beats plus 100.
        session.midiInAt (lead + beat, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100));
        if (toggle)
        {
            session.midiInAt (lead + beat + 100, juce::MidiMessage::noteOff (1, 48));
            session.midiInAt (lead + 3 * beat, juce::MidiMessage::noteOn (1, 48, (juce::uint8) 100));
        }
        session.midiInAt (lead + 3 * beat + 100, juce::MidiMessage::noteOff (1, 48));

        for (const auto& blockSizes : sessionBlockSizes())
        {
            // The key takes effect in the host block it arrives in.
            const auto ons = noteOnsOf (before (run (session, bar + 8192, blockSizes), bar));
            ASSERT_FALSE (ons.empty()) << (toggle ? "toggle" : "gate");
            // Notes may sound only inside the key's window, widened by one block at each side and
            // by 200 samples at the end. That window holds eight sixteenth slots between 24000 and
            // 72000, and at least seven must sound.
            EXPECT_GE (ons.front().sample, beat - blockSizes[0]) << (toggle ? "toggle" : "gate");
            EXPECT_LT (ons.back().sample, 3 * beat + 200 + blockSizes[0]) << (toggle ? "toggle" : "gate");
            EXPECT_GE (ons.size(), 7u) << (toggle ? "toggle" : "gate");
        }
    }
}

TEST_F (EngineCases, ASessionRestoredIntoASecondInstancePlaysTheSame)
{
    setter->set (blkPitch (0, 1), 4.0f);
    setter->set (blkPitch (2, 2), 9.0f);
    setter->set (globalOct, 3.0f);

    // A VST3 host hands parameter changes to the processor with its next block.
    HostSession idle;
    idle.run (*plugin, 512, { 512 });

    juce::MemoryBlock state;
    // The state is saved after that block, so it holds the three values just set.
    plugin->getStateInformation (state);

    auto second = HostedPlugin::loadVst3();
    ASSERT_NE (second, nullptr);
    second->setStateInformation (state.getData(), (int) state.getSize());

    const auto session = playingFromZero();
    const std::vector<int> blockSize { 512 };
    // Both instances play the same session in 512-sample blocks, and the restored one must match
    // event for event with a last argument of 0.
    const auto expected = before (run (session, bar + 8192, blockSize), bar);
    const auto actual = before (run (*second, session, bar + 8192, blockSize), bar);

    EXPECT_EQ (noteOnsOf (expected).size(), 16u);
    EXPECT_TRUE (sameEvents (expected, actual, 0));
}

TEST (Lv2EngineCases, TheDefaultPatternPlaysAtEveryBlockSize)
{
    auto plugin = HostedPlugin::loadLv2();
    ASSERT_NE (plugin, nullptr);
    const auto session = playingFromZero();
    const auto expected = before (sixteenths (16, [] (int) { return 60; }), bar);

    for (const auto& blockSizes : sessionBlockSizes())
    {
        NoteList events;
        // The LV2 plug-in is played without the fixture's run helper, so the lead is subtracted
        // here and idle events are dropped.
        for (auto e : session.run (*plugin, bar + lead + 8192, blockSizes).midiOut)
            if ((e.sample -= lead) >= 0)
                events.push_back (e);

        EXPECT_TRUE (sameEvents (expected, before (events, bar), 2)) << "first block size " << blockSizes[0];
    }
}
