/*
 * Tests the MIDI recorder. The recorder's running state must reach a listening Value through the
 * message thread. A one-bar take of the default pattern must be written byte for byte like a
 * golden file, incoming events passed through by thru must stay out of the take, and a stop in the
 * middle must close the sounding note. armAndStart gives each take the same start: stopped
 * transport, length set, recorder armed, then playback restarted at sample zero with the event log
 * cleared.
 */
#include "support/MessagePump.h"
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

namespace
{
// Parameter index that sets the take length, given in bars by armAndStart.
constexpr int recordLength = 1372;

juce::MidiFile readMidiFile (const juce::File& file)
{
    juce::MidiFile midi;
    juce::FileInputStream in (file);
    EXPECT_TRUE (in.openedOk());
    // EXPECT rather than ASSERT is used because gtest's ASSERT macros only work in functions
    // returning void.
    EXPECT_TRUE (midi.readFrom (in));
    return midi;
}

// The host idles with the transport stopped; the user arms the recorder; the transport starts at zero.
void armAndStart (PlaybackRun& run, float bars)
{
    run.playHead.playing = false;
    // A stopped block first, so the start below is seen as a change from stopped to playing.
    run.run (2048);
    run.processor.setValueToValueTree (recordLength, bars);
    run.processor.getMidiRecData().recArmed = true;
    run.playHead.playing = true;
    run.playHead.songSample = 0;
    run.events.clear();
}
} // namespace

TEST (RecorderTake, TheRunningStateReachesAListeningPanelOnTheMessageThread)
{
    PlaybackRun run (512);
    juce::Value panelState;
    // referTo shares the recorder's Value, so the listener hears each change of the recorder state
    // itself.
    panelState.referTo (run.processor.getMidiRecData().recState);
    struct : juce::Value::Listener
    {
        void valueChanged (juce::Value& v) override { seen.push_back ((int) v.getValue()); }
        std::vector<int> seen;
    } listener;
    panelState.addListener (&listener);
    const auto& seen = listener.seen;

    run.playHead.playing = false;
    run.run (2048);
    run.playHead.playing = true;
    run.playHead.songSample = 0;
    run.run (2048);
    ASSERT_EQ (run.processor.getMidiRecData().getRecState(), 1);
    // The state reaches the listener asynchronously, hence the pump. seen must then hold exactly
    // one entry, 1, with no repeats.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return seen == std::vector<int> { 1 }; })) << seen.size();

    run.playHead.playing = false;
    run.run (512);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return seen == std::vector<int> { 1, 0 }; })) << seen.size();

    panelState.removeListener (&listener);
}

TEST (RecorderTake, ArmedBeforeTheStartTheDefaultPatternMakesTheGoldenOneBarFile)
{
    PlaybackRun run (512);
    armAndStart (run, 1.0f);

    // One bar at 120 BPM is 96000 samples. The extra 4096 let the take finish and be marked done.
    run.run (48000 * 2 + 4096);
    EXPECT_TRUE (run.processor.getMidiRecData().recDone.load());
    EXPECT_FALSE (run.processor.getMidiRecData().recArmed.load());

    const auto file = run.processor.getMainEngine().getRecorder().writeFinishedTakeFile();
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getFileName(), "file.mid");

    juce::MemoryBlock written, golden;
    file.loadFileAsData (written);
    juce::File (KEL2_GOLDEN_DIR).getChildFile ("midirec_default_pattern.mid").loadFileAsData (golden);
    EXPECT_EQ (written, golden);

    const auto midi = readMidiFile (file);
    EXPECT_EQ (midi.getTimeFormat(), 960);
    ASSERT_EQ (midi.getNumTracks(), 1);
    int noteOns = 0;
    for (const auto* e : *midi.getTrack (0))
        noteOns += e->message.isNoteOn();
    EXPECT_EQ (noteOns, 16);
}

TEST (RecorderTake, IncomingEventsPassingThroughAreNotRecorded)
{
    PlaybackRun run (512);
    run.processor.setMidiThru (true);
    armAndStart (run, 1.0f);

    juce::MidiBuffer input;
    for (int k = 0; k < 32; ++k)
        input.addEvent (juce::MidiMessage::controllerEvent (3, 20, 64), (int) run.playHead.sample + 100 + k * 3000);

    run.run (48000 * 2 + 4096, input);
    ASSERT_TRUE (run.processor.getMidiRecData().recDone.load());

    auto passed = 0;
    for (const auto& e : run.events)
        passed += e.message.isController() && e.message.getChannel() == 3;
    EXPECT_EQ (passed, 32);

    juce::MemoryBlock written, golden;
    run.processor.getMainEngine().getRecorder().writeFinishedTakeFile().loadFileAsData (written);
    juce::File (KEL2_GOLDEN_DIR).getChildFile ("midirec_default_pattern.mid").loadFileAsData (golden);
    EXPECT_EQ (written, golden);
}

TEST (RecorderTake, AStopInTheMiddleClosesTheSoundingNote)
{
    PlaybackRun run (512);
    armAndStart (run, 4.0f);

    // 6000 * 3 + 1000 = 19000 samples reaches into the fourth step, which starts near 18005, so
    // its note still sounds when the stop comes.
    run.run (6000 * 3 + 1000); // a note sounds
    run.playHead.playing = false;
    run.run (1024);
    EXPECT_TRUE (pumpMessagesUntil ([&run] { return run.processor.getMidiRecData().recDone.load(); }));
    const auto midi = readMidiFile (run.processor.getMainEngine().getRecorder().writeFinishedTakeFile());

    int sounding = 0, noteOns = 0;
    for (const auto* e : *midi.getTrack (0))
    {
        noteOns += e->message.isNoteOn();
        sounding += e->message.isNoteOn() ? 1 : (e->message.isNoteOff() ? -1 : 0);
        EXPECT_GE (sounding, 0);
    }
    // Four note-ons are expected, with a running count of open notes that never drops below zero
    // and ends at zero, so the stop wrote the missing note-off.
    EXPECT_EQ (noteOns, 4);
    EXPECT_EQ (sounding, 0);
}
