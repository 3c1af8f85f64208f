/*
 * Records takes through RecorderDriver, has the engine write each finished take as a Standard MIDI
 * File, and checks what the file holds. readTakeEvents parses the file with the support header's
 * reader, checks the frame that every take file shares, and cross-checks the notes against JUCE's
 * reader. It then hands back only the take's own events, which each test compares with its
 * expected list. At 48 kHz and 120 bpm with 960 ticks per quarter, one tick is 25 samples, so
 * sample 12000 lands on tick 480.
 */
#include "RecorderTestSupport.h"

#include <gtest/gtest.h>

using namespace recorder_test;

namespace
{
// Track-name meta event (type 0x03) with a length byte of 7 for the seven letters that follow.
const std::vector<juce::uint8> trackName { 0xff, 0x03, 0x07, 'M', 'i', 'd', 'i', 'R', 'e', 'c' };
const std::vector<juce::uint8> endOfTrack { 0xff, 0x2f, 0x00 };

// Tempo meta event holding the lower 24 bits of the microseconds per quarter, big-endian, so
// 500000 (120 bpm) gives 0x07 0xa1 0x20.
std::vector<juce::uint8> tempoEvent (int microsecondsPerQuarter)
{
    return { 0xff,
             0x51,
             0x03,
             (juce::uint8) (microsecondsPerQuarter >> 16),
             (juce::uint8) (microsecondsPerQuarter >> 8),
             (juce::uint8) microsecondsPerQuarter };
}

// Checks the file's frame (header, tempo first, the name after the take's events at tick 0,
// end of track last), that JUCE reads the same notes, and that every note-on is ended;
// returns the take's events between the frame.
std::vector<SmfEvent> readTakeEvents (const juce::File& file, int microsecondsPerQuarter)
{
    const auto smf = readSmf (readBytes (file));
    EXPECT_EQ (smf.format, 1);
    EXPECT_EQ (smf.division, 960);

    // Every later check indexes the single track, so any other count stops here; returning empty
    // makes the caller's comparison fail as well.
    if (smf.tracks.size() != 1)
    {
        ADD_FAILURE() << "expected one track, found " << smf.tracks.size();
        return {};
    }

    auto events = smf.tracks[0];

    // Tempo, name and end of track alone already need three events.
    if (events.size() < 3)
    {
        ADD_FAILURE() << "track too short";
        return {};
    }

    EXPECT_EQ (events.front(), (SmfEvent { 0, tempoEvent (microsecondsPerQuarter) }));
    EXPECT_EQ (events.back().bytes, endOfTrack);
    // End of track carries no delta of its own: it sits at the tick of the event before it.
    EXPECT_EQ (events.back().tick, events[events.size() - 2].tick);

    const auto name =
        std::find_if (events.begin(), events.end(), [] (const SmfEvent& e) { return e.bytes == trackName; });
    if (name == events.end())
    {
        ADD_FAILURE() << "no track name";
        return {};
    }

    EXPECT_EQ (name->tick, 0);
    // Whatever follows the name is either end of track or at a later tick.
    EXPECT_TRUE (name + 1 == events.end() - 1 || (name + 1)->tick > 0) << "the name follows every event at tick 0";

    std::vector<SmfEvent> take;

    // Skips the tempo at the front and end of track at the back; the name can sit anywhere
    // between, so it is left out by position.
    for (auto it = events.begin() + 1; it != events.end() - 1; ++it)
        if (it != name)
            take.push_back (*it);

    const auto notes = pairNotes (take);
    EXPECT_EQ (notes, readNotesWithJuce (file));

    // An unended note keeps offTick -1 and fails here.
    for (const auto& n : notes)
        EXPECT_GE (n.offTick, n.onTick) << "note " << n.key << " at tick " << n.onTick << " is never ended";

    return take;
}
}

TEST (RecorderTakeFile, OneBarTakeMatchesGoldenFile)
{
    RecorderDriver run (48000.0, 120.0);
    const std::vector<TimedMessage> pattern {
        noteOn (0, 60, 100),     noteOff (12000, 60),     noteOn (24000, 64, 90),          controller (30000, 1, 64),
        noteOn (36000, 64, 0),   noteOn (48000, 67, 80),  { 48012, { 0xe0, 0x00, 0x50 } }, noteOff (60013, 67),
        noteOn (72000, 72, 127), noteOn (95500, 74, 100), controller (95600, 1, 0),        noteOff (95900, 74),
        noteOn (96000, 60, 100),
    };

    run.arm (1);
    run.start();
    // One bar is 96000 samples here; the two extra blocks let the block after the completing one
    // run.
    run.play (pattern, 96000 + 2 * 512);

    // The block after the one that completed the take hands it over.
    EXPECT_TRUE (run.model.recDone.load());
    EXPECT_FALSE (run.model.recArmed.load());
    EXPECT_EQ (run.model.getRecState(), 0);

    const auto file = run.engine->writeFinishedTakeFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getFileName(), "file.mid");

    // readBytes gives an empty vector when the file is missing, so the next line catches an absent
    // reference file before the byte comparison.
    const auto golden = readBytes (juce::File (KEL2_GOLDEN_DIR).getChildFile ("midirec_one_bar.mid"));
    ASSERT_FALSE (golden.empty());
    EXPECT_EQ (readBytes (file), golden);

    // Ticks are samples / 25: the note-off at 60013 is 2400.52 and lands on 2401, and the
    // velocity-0 note-on at 36000 ends key 64 at 1440. Key 74, starting at tick 3820, does not
    // appear, and key 72 is ended at 3828, 12 ticks before the bar's 3840.
    const std::vector<Note> expectedNotes {
        { 0, 480, 1, 60, 100 },
        { 960, 1440, 1, 64, 90 },
        { 1920, 2401, 1, 67, 80 },
        { 2880, 3828, 1, 72, 127 },
    };
    const auto take = readTakeEvents (file, 500000);
    EXPECT_EQ (pairNotes (take), expectedNotes);
}

TEST (RecorderTakeFile, TakesOfOtherLengthsTemposAndStops)
{
    // One recording: engine settings, arming and start, the pattern and how long it plays, then
    // the tempo value and the events the file must hold.
    struct TakeCase
    {
        const char* name;
        double sampleRate, bpm;
        int bars, blockSize;
        double startPpq;
        // Sample of the first block at which the sequencer starts, passed to
        // RecorderDriver::start.
        int startOffset;
        std::vector<TimedMessage> pattern;
        juce::int64 samplesPlayed; // then the transport stops
        int tempo;
        std::vector<SmfEvent> expected;
    };

    // At 44.1 kHz and 90 bpm a quarter is 29400 samples, so 14700 is tick 480 and two bars end at
    // sample 235200, tick 7680; 666666 is 60000000 / 90 truncated. At 300 bpm a tick is 10 samples
    // and 128 bars are 491520 ticks, so the controller at 4915196 (491519.6) lands on 491520. At
    // the 10 bpm floor a tick is 300 samples, so 3000 samples are 10 ticks. With a start offset of
    // 100, the note-off at 12100 is 12000 samples after the start, tick 480.
    const std::vector<TakeCase> cases {
        { "two bars at 90 bpm and 44.1 kHz, ended by the next bar's note",
          44100.0,
          90.0,
          2,
          512,
          0.0,
          0,
          { noteOn (0, 60), noteOff (14700, 60), noteOn (205800, 62), noteOn (235200, 64) },
          235200 + 1024,
          666666,
          { { 0, { 0x90, 60, 100 } },
            { 480, { 0x80, 60, 0 } },
            { 6720, { 0x90, 62, 100 } },
            { 7668, { 0x80, 62, 0 } } } },

        { "stopped in the middle: the sounding note ends where the recording stopped",
          48000.0,
          120.0,
          4,
          512,
          0.0,
          0,
          { noteOn (0, 60), noteOff (12000, 60), noteOn (24000, 64) },
          30208,
          500000,
          { { 0, { 0x90, 60, 100 } },
            { 480, { 0x80, 60, 0 } },
            { 960, { 0x90, 64, 100 } },
            { 1208, { 0x80, 64, 0 } } } },

        { "overlapping notes: a note-on before the last note-off is ended too",
          48000.0,
          120.0,
          1,
          512,
          0.0,
          0,
          { noteOn (0, 60), noteOn (24000, 64), noteOff (36000, 60), noteOn (96000, 67) },
          96000 + 1024,
          500000,
          { { 0, { 0x90, 60, 100 } },
            { 960, { 0x90, 64, 100 } },
            { 1440, { 0x80, 60, 0 } },
            { 3828, { 0x80, 64, 0 } } } },

        { "record length 0 takes 128 bars and ends 0.384 ticks before their end",
          48000.0,
          300.0,
          0,
          4096,
          0.0,
          0,
          { noteOn (4914980, 60), noteOn (4914990, 62), controller (4915196, 1, 5), noteOn (4915197, 64) },
          4915197 + 8192,
          200000,
          { { 491498, { 0x90, 60, 100 } }, { 491509, { 0x80, 60, 0 } }, { 491520, { 0xb0, 1, 5 } } } },

        { "below 10 bpm: ticks run at 10 bpm, an off-beat start moves onto the host's beat at the given tempo",
          48000.0,
          5.0,
          1,
          512,
          0.5,
          0,
          { noteOn (0, 60), noteOff (3000, 60) },
          4096,
          6000000,
          { { 960, { 0x90, 60, 100 } }, { 970, { 0x80, 60, 0 } } } },

        { "a beat-synchronised start makes its start sample tick 0",
          48000.0,
          120.0,
          1,
          512,
          0.0,
          100,
          { controller (50, 7, 100), noteOn (100, 60), noteOff (12100, 60) },
          12800,
          500000,
          { { 0, { 0xb0, 7, 100 } }, { 0, { 0x90, 60, 100 } }, { 480, { 0x80, 60, 0 } } } },
    };

    for (const auto& c : cases)
    {
        // Names the failing case in the report, since every case shares these assertions.
        SCOPED_TRACE (c.name);
        // A fresh driver and engine per case, so nothing from the previous take carries over.
        RecorderDriver run (c.sampleRate, c.bpm, c.blockSize);
        run.arm (c.bars);
        run.start (c.startPpq, c.startOffset);
        run.play (c.pattern, c.samplesPlayed);
        // Runs the first stopped block, which calls setRecArmOffIfNecessary once and sets the
        // state to 0, before recDone is checked.
        run.stoppedBlock();

        EXPECT_TRUE (run.model.recDone.load());
        const auto file = run.engine->writeFinishedTakeFile();
        ASSERT_TRUE (file.existsAsFile());
        EXPECT_EQ (readTakeEvents (file, c.tempo), c.expected);
    }
}

TEST (RecorderTakeFile, WithoutATakeTheFileHoldsOnlyTheTrackName)
{
    MidiRecData model;
    OrvSeqCol2_RecorderEngine engine (model);
    // A bare engine that has never been prepared or recorded still writes a file.
    const auto file = engine.writeFinishedTakeFile();

    // Header: format 1, one track, division 0x03c0 = 960. The track length of 15 is the 11 bytes
    // of the name event with its zero delta plus the 4 of end of track; no tempo event is written.
    const std::vector<juce::uint8> expected {
        'M', 'T', 'h', 'd', 0,    0,    0,    6,   0,   1,   0,   1,   0x03, 0xc0, 'M', 'T',  'r',  'k',  0,
        0,   0,   15,  0,   0xff, 0x03, 0x07, 'M', 'i', 'd', 'i', 'R', 'e',  'c',  0,   0xff, 0x2f, 0x00,
    };
    EXPECT_EQ (readBytes (file), expected);
}
