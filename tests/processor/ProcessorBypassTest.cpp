/*
 * Runs PlaybackRun through processBlockBypassed. The first bypassed block must end the sounding
 * note and centre a bent pitch wheel, once each and at sample 0. Later bypassed blocks, and bypass
 * with nothing sounding, must add nothing. It also checks that prepareToPlay refuses a sample rate
 * that is not a usable number. The helpers set parameters by id, find the last pitch-wheel value,
 * and run one bypassed block while moving the play head on as a normal block would.
 */
#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

namespace
{
void setParam (Vuvedo2AudioProcessor& p, const juce::String& id, float value)
{
    p.setValueToValueTree (p.getParamIds().indexOf (id), value);
}

int lastPitchWheel (const std::vector<Event>& events)
{
    // -1 means no pitch wheel was seen; 8192 is the MIDI pitch-wheel centre.
    auto value = -1;
    for (const auto& e : events)
        if (e.message.isPitchWheel())
            value = e.message.getPitchWheelValue();
    return value;
}

juce::MidiBuffer bypassedBlock (PlaybackRun& run)
{
    juce::MidiBuffer midi;
    run.processor.processBlockBypassed (run.audio, midi);
    // Moves the play head on so the next normal run carries on at the right time.
    run.playHead.advance (run.blockSize);
    return midi;
}
} // namespace

TEST (ProcessorBypass, BeginningBypassEndsTheSoundingNoteAndCentresABentPitchOnce)
{
    PlaybackRun run (512);
    auto& p = run.processor;

    // Slot 1's modulator bends the pitch.
    setParam (p, "modmx1_src", 1.0f);
    setParam (p, "modmx1_trg", 102.0f);
    setParam (p, "modmx1_dep", 0.9f);

    // Into the first note, with the pitch bent away from the centre.
    for (int i = 0; i < 200 && (lastPitchWheel (run.events) <= 8192 || run.events.back().message.isNoteOff()); ++i)
        run.run (512);
    ASSERT_GT (lastPitchWheel (run.events), 8192);
    ASSERT_TRUE (run.events.back().message.isNoteOn() || run.events.back().message.isPitchWheel());

    // Follows each note-on to its matching note-off, leaving the key still held, or -1 if none is.
    auto soundingKey = -1;
    for (const auto& e : run.events)
        if (e.message.isNoteOn())
            soundingKey = e.message.getNoteNumber();
        else if (e.message.isNoteOff() && e.message.getNoteNumber() == soundingKey)
            soundingKey = -1;
    ASSERT_GE (soundingKey, 0);

    const auto first = bypassedBlock (run);
    auto noteOffs = 0, centred = 0;
    for (const auto m : first)
    {
        EXPECT_EQ (m.samplePosition, 0);
        noteOffs += m.getMessage().isNoteOff() && m.getMessage().getNoteNumber() == soundingKey;
        centred += m.getMessage().isPitchWheel() && m.getMessage().getPitchWheelValue() == 8192;
    }
    EXPECT_EQ (noteOffs, 1);
    EXPECT_EQ (centred, 1);

    // Later bypassed blocks pass the host's MIDI alone, and playing on afterwards ends each note once.
    EXPECT_TRUE (bypassedBlock (run).isEmpty());
    run.events.clear();
    run.run (48000);
    EXPECT_TRUE (everyNoteEndsOnce (run.events));
    EXPECT_FALSE (run.noteOns().empty());
}

TEST (ProcessorBypass, BypassWithNothingSoundingAddsNothing)
{
    PlaybackRun run (512);
    run.playHead.playing = false;
    run.run (512);

    EXPECT_TRUE (bypassedBlock (run).isEmpty());
}

TEST (ProcessorHostRates, ARateThatIsNoUsableNumberIsRefusedAndTheLastGoodOneKept)
{
    for (const auto bad : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() })
    {
        PlaybackRun run (512);
        run.processor.prepareToPlay (bad, 512);
        // The bad rate is refused and the run's earlier 48000 stays.
        EXPECT_EQ (run.processor.getProcessSpec().sampleRate, 48000.0) << bad;

        // The pattern still plays its sixteenths at the good rate.
        run.run (48000);
        ASSERT_GE (run.noteOns().size(), 8u) << bad;
        // The first two notes must lie 6000 samples apart, the spacing at 48000 Hz. A rate taken
        // from the refused value would change it.
        EXPECT_EQ (run.noteOns()[1].sample - run.noteOns()[0].sample, 6000) << bad;
    }
}
