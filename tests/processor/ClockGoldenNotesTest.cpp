#include "support/PlaybackRun.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Note lists at sample rates, tempi and timing settings where a step's sample is most sensitive to how the
// clocks find it (long and short steps, swing and shift near their limits, x4 multipliers that fill a whole
// clock cycle, a chainer that wraps its 64 steps, a start mid-step, a loop). clock_notes.txt holds the lists
// the clocks gave when they still judged every sample; KEL2_WRITE_CLOCK_NOTES=1 writes it anew.
namespace
{
struct ClockCase
{
    const char* name;
    double sampleRate, bpm;
    int steps, multiplier;
    float swing; // "Global Swing" 0..2
    float shiftLow, shiftHigh; // alternate step shifts
    int chainerSpeed, chainerSize;
    double startBeat, beats;
    double loopStart = -1.0, loopEnd = -1.0;
};

const ClockCase cases[] {
    { "44k1_300bpm_8x4_wrapping_chainer", 44100.0, 300.0, 8, 4, 1.0f, 0.5f, 0.5f, 0, 64, 0.0, 66.0 },
    { "44k1_20bpm_3x1_swing_shift", 44100.0, 20.0, 3, 1, 1.9f, 0.0f, 1.0f, 0, 8, 0.0, 2.5 },
    { "96k_300bpm_5x3_swing_back", 96000.0, 300.0, 5, 3, 0.1f, 0.9f, 0.2f, 1, 8, 1.37, 12.0 },
    { "96k_20bpm_7x2_mid_step_start", 96000.0, 20.0, 7, 2, 1.4f, 0.3f, 0.8f, 0, 8, 2.61, 2.0 },
    { "192k_300bpm_8x4_shift_extremes", 192000.0, 300.0, 8, 4, 2.0f, 1.0f, 0.0f, 0, 8, 0.0, 9.0 },
    { "192k_20bpm_1x1", 192000.0, 20.0, 1, 1, 1.0f, 0.5f, 0.5f, 0, 8, 0.0, 2.2 },
    { "192k_97bpm_6x2_slow_chainer", 192000.0, 97.3, 6, 2, 0.6f, 0.7f, 0.4f, 1, 4, 0.5, 9.0 },
    { "48k_133bpm_4x3_loop", 48000.0, 133.0, 4, 3, 1.3f, 0.6f, 0.1f, 0, 8, 0.25, 10.0, 1.0, 3.5 },
    { "44k1_300bpm_2x4_loop_off_grid", 44100.0, 300.0, 2, 4, 0.5f, 1.0f, 0.3f, 0, 5, 0.0, 12.0, 0.7, 2.9 },
};

juce::String noteList (const ClockCase& c, int blockSize)
{
    PlaybackRun run (blockSize, c.sampleRate, c.bpm);
    auto& p = run.processor;
    const auto set = [&p] (const juce::String& id, float value)
    { p.setValueToValueTree (p.getParamIds().indexOf (id), value); };

    for (int block = 1; block <= 4; ++block)
    {
        const auto prefix = "blk" + juce::String (block);
        set (prefix + "_seqdiv", (float) (c.multiplier - 1));
        set (prefix + "_seqsize", (float) (c.steps - 1));
        set (prefix + "_seqdir", (float) ((block - 1) % 3));
        for (int step = 1; step <= 8; ++step)
            set (prefix + "_shift_stp" + juce::String (step), step % 2 == 0 ? c.shiftHigh : c.shiftLow);
    }

    set ("global_swg", c.swing);
    set ("bc_seqspd", (float) c.chainerSpeed);
    set ("bc_seqsize", (float) (c.chainerSize - 1));

    if (c.loopStart >= 0.0)
    {
        run.playHead.looping = true;
        run.playHead.loopStartPpq = c.loopStart;
        run.playHead.loopEndPpq = c.loopEnd;
    }

    run.playHead.songSample = run.playHead.samplesAt (c.startBeat);
    const auto length = (juce::int64) (c.beats * 60.0 / c.bpm * c.sampleRate);
    run.run (length);

    // Larger blocks run on past the length; what they play there is left out.
    juce::String text;
    for (const auto& e : run.events)
        if (e.message.isNoteOnOrOff() && e.sample < length)
            text << juce::String (e.sample) << (e.message.isNoteOn() ? " on " : " off ") << e.message.getNoteNumber()
                 << "\n";
    return text;
}

juce::String section (const juce::String& all, const juce::String& name)
{
    const auto header = "# " + name + "\n";
    const auto from = all.indexOf (header);
    if (from < 0)
        return {};
    const auto body = from + header.length();
    const auto to = all.indexOf (body, "# ");
    return all.substring (body, to < 0 ? all.length() : to);
}
// The first line at which two note lists part, or empty when they are the same.
std::string firstDifference (const juce::String& actual, const juce::String& expected)
{
    const auto a = juce::StringArray::fromLines (actual);
    const auto e = juce::StringArray::fromLines (expected);
    for (int i = 0; i < juce::jmax (a.size(), e.size()); ++i)
        if (a[i] != e[i])
            return ("line " + juce::String (i + 1) + ": \"" + a[i] + "\", expected \"" + e[i] + "\"").toStdString();
    return {};
}
} // namespace

// The lists differ from one block size to another by a sample here and there (at 44.1 kHz and 300 BPM, for
// one), as the phases are summed from each block's start; each block size keeps its own.
TEST (ClockGoldenNotes, EveryCaseKeepsItsNotesAtEveryBlockSize)
{
    const auto goldenFile = juce::File (KEL2_GOLDEN_DIR).getChildFile ("clock_notes.txt");
    const auto writing = std::getenv ("KEL2_WRITE_CLOCK_NOTES") != nullptr;
    const auto golden = goldenFile.loadFileAsString();
    juce::String written;

    for (const auto& c : cases)
    {
        for (int blockSize : { 7, 64, 512, 4096 })
        {
            const auto name = juce::String (c.name) + " at " + juce::String (blockSize);
            const auto notes = noteList (c, blockSize);
            written << "# " << name << "\n" << notes;
            EXPECT_TRUE (notes.contains (" on ")) << name;

            if (! writing)
            {
                EXPECT_EQ (firstDifference (notes, section (golden, name)), "") << name;
            }
        }
    }

    if (writing)
    {
        ASSERT_TRUE (goldenFile.replaceWithText (written, false, false, "\n"));
    }
}
