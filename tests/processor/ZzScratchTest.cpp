/*
 * Exploratory tests that drive the plugin processor block by block against a transport whose tempo
 * changes, and print where note-ons land instead of asserting anything. RampHead is a play head
 * that computes position analytically for a linear tempo ramp. runRamp moves the head's sample
 * counter before each processBlock call and collects note-on onsets. It then derives, from the
 * same formula, the sample each sixteenth should start on, and matches the two lists. The later
 * tests use the SongScript helpers to script ramps, tempo steps, jumps and stalls, then print
 * expected and played notes side by side.
 */
#include "host/NoteList.h"
#include "processor/PluginProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>

namespace
{
// Tempo moves linearly from b0 to b1 over the first seconds seconds, then stays at b1. Position is
// computed from sample, which the caller sets before each block, so getPosition has no side
// effects.
struct RampHead : juce::AudioPlayHead
{
    double rate = 48000.0, b0 = 100.0, b1 = 180.0, seconds = 10.0;
    // staleTempo reports the starting tempo b0 for the whole run while ppq still follows the ramp;
    // rounded snaps the reported ppq to multiples of 1/1920 quarter note.
    bool staleTempo = false, rounded = false;
    juce::int64 sample = 0;
    // A negative jumpAt disables the jump; otherwise every sample at or after jumpAt reads jumpBy
    // quarter notes further on.
    double jumpAt = -1, jumpBy = 0;

    double bpmAt (double t) const { return t >= seconds ? b1 : b0 + (b1 - b0) * t / seconds; }
    double ppqAtTime (double t) const
    {
        const auto tt = juce::jmin (t, seconds);
        // Integrates bpm/60 over time: (b0·t + (b1−b0)·t²/(2·seconds))/60. With the defaults
        // 100→180 over 10 s, t = 10 gives (1000 + 400)/60 ≈ 23.33 quarter notes.
        auto p = (b0 * tt + (b1 - b0) * tt * tt / (2.0 * seconds)) / 60.0;
        if (t > seconds) p += b1 * (t - seconds) / 60.0;
        return p;
    }
    // runRamp uses this both to feed the processor and to derive expected onsets, so both sides
    // share one timeline, jump included.
    double ppqAt (juce::int64 s) const { return ppqAtTime ((double) s / rate) + (jumpAt >= 0 && s >= jumpAt ? jumpBy : 0.0); }

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        auto ppq = ppqAt (sample);
        if (rounded) ppq = std::round (ppq * 1920.0) / 1920.0;
        info.setPpqPosition (ppq);
        info.setBpm (staleTempo ? b0 : bpmAt ((double) sample / rate));
        info.setTimeInSamples (sample);
        info.setIsPlaying (true);
        info.setTimeSignature (TimeSignature { 4, 4 });
        return info;
    }
};

// Plays lengthSeconds of audio in fixed blocks of size block, then prints counts of lost, extra,
// late and early sixteenth onsets. The head is passed by value, so each run starts from its own
// copy at sample 0.
void runRamp (const char* name, RampHead head, int block, double lengthSeconds)
{
    Vuvedo2AudioProcessor p;
    p.setPlayHead (&head);
    p.prepareToPlay (head.rate, block);
    juce::AudioBuffer<float> audio (2, block);
    juce::MidiBuffer midi;
    const auto length = (juce::int64) (lengthSeconds * head.rate);
    std::vector<juce::int64> ons;
    for (juce::int64 s = 0; s < length; s += block)
    {
        // Each block points the head at its first sample before processBlock; onsets are stored as
        // the block start plus the event's offset in the block.
        head.sample = s;
        midi.clear();
        p.processBlock (audio, midi);
        for (const auto m : midi)
            if (m.getMessage().isNoteOn())
                ons.push_back (s + m.samplePosition);
    }
    p.releaseResources();
    // KEL2_DEBUG lists every onset with its ppq.
    if (std::getenv ("KEL2_DEBUG")) for (auto o : ons) printf ("on %lld beat %.4f\n", (long long) o, head.ppqAt (o));
    // expected: sixteenth q at the first sample whose ppq >= q/4
    std::map<juce::int64, int> count;
    std::vector<juce::int64> due;
    // s carries over between sixteenths, so the search is a single forward pass over the timeline.
    juce::int64 s = 0;
    for (int q = 0;; ++q)
    {
        while (s < length && head.ppqAt (s) < q / 4.0 - 1e-12) ++s;
        // Stops once the next boundary falls within the last ten samples, so due times at the very
        // end are not counted.
        if (s >= length - 10) break;
        // A sixteenth whose boundary was jumped over lands exactly on jumpAt, with ppq already
        // past it. For "jump q", sample 204800 is about 4.267 s, so ppq is ≈ 8.325 before the jump
        // and ≈ 8.575 after. That puts q = 34 (8.5) there 0.075 late, and it is the only one
        // skipped.
        if (head.jumpAt >= 0 && s == (juce::int64) head.jumpAt && head.ppqAt (s) - q / 4.0 > 1.0 / 24000) continue; // skipped
        // Due times are placed five samples after the boundary sample.
        due.push_back (s + 5);
    }
    int lost = 0, doubled = 0, maxLate = 0, maxEarly = 0;
    size_t i = 0;
    std::vector<int> used (ons.size(), 0);
    // Each due time claims the earliest unclaimed onset from 40 samples before it to 1500 after
    // it. Further matches in the window only raise hits and stay unclaimed, so they are later
    // counted as extra.
    for (auto d : due)
    {
        int hits = 0;
        for (size_t k = 0; k < ons.size(); ++k)
            if (ons[k] >= d - 40 && ons[k] <= d + 1500 && ! used[k]) { if (hits == 0) { maxLate = std::max (maxLate, (int) (ons[k] - d)); maxEarly = std::min (maxEarly, (int) (ons[k]-d)); used[k] = 1; } ++hits; }
        // Only the first four lost due times are detailed, each with every onset within 20000
        // samples.
        if (hits == 0) { ++lost; if (lost < 5) { printf ("  lost due %lld (beat %.2f); near:", (long long) d, head.ppqAt (d)); for (auto o : ons) if (std::abs (o - d) < 20000) printf (" %lld", (long long) o); printf ("\n"); } }
    }
    // Onsets that no due time claimed count as extra; the first three are printed.
    for (size_t k = 0; k < ons.size(); ++k) if (! used[k]) { ++doubled; if (doubled < 4) printf ("  extra at %lld (beat %.3f)\n", (long long) ons[k], head.ppqAt (ons[k])); }
    printf ("%s block %d: due %zu, played %zu, lost %d, extra %d, late max %d, early max %d\n", name, block, due.size(), ons.size(), lost, doubled, maxLate, maxEarly);
    (void) i;
}
} // namespace

TEST (Scratch, Ramps)
{
    // Nothing is asserted; the output is read by hand. KEL2_TWO or KEL2_ONE runs a single case and
    // returns before the sweep.
    if (std::getenv ("KEL2_TWO")) { RampHead c; c.b0 = 60; c.b1 = 240; c.seconds = 3.0; runRamp ("60-240/3s", c, 1024, 4.3); return; }
    if (std::getenv ("KEL2_ONE")) { RampHead e; e.staleTempo = true; e.rounded = true; runRamp ("stale rounded 100-180", e, 64, 4.3); return; }
    // Each of the six scenarios runs once per block size.
    for (int block : { 64, 1024, 8192 })
    {
        RampHead a; runRamp ("100-180/10s", a, block, 12.0);
        RampHead b; b.b0 = 70; b.b1 = 200; b.seconds = 3.5; runRamp ("70-200/3.5s", b, block, 5.0);
        RampHead c; c.b0 = 60; c.b1 = 240; c.seconds = 3.0; runRamp ("60-240/3s", c, block, 4.0);
        // Falls from 140 to 100 over 5 s, which is 8 bpm per second.
        RampHead d; d.b0 = 140; d.b1 = 100; d.seconds = 5.0; runRamp ("down 8/s", d, block, 7.0);
        RampHead e; e.staleTempo = true; e.rounded = true; runRamp ("stale rounded 100-180", e, block, 12.0);
        // A jump of one sixteenth (0.25 quarter note) at sample 204800, inside the ramp.
        RampHead f; f.jumpAt = 204800; f.jumpBy = 0.25; runRamp ("100-180 jump q", f, block, 12.0);
    }
}

#include "support/SongScript.h"
// Prints expected against played onsets for one ramp reported as RampReport::tempoAtRampStart.
// KEL2_DOWN switches the ramp from 100→180 over 10 s to 160→100 over 5 s. KEL2_LEN sets the sample
// count (48000 by default), KEL2_BS a single block size (default 1), and KEL2_RND rounded
// positions.
TEST (Scratch, StaleBlock1)
{
    using namespace SongGrid;
    auto script = playFrom (0.0, std::getenv ("KEL2_DOWN") ? 160.0 : 100.0, 48000.0);
    script.at (0, [=] (auto& t) { t.rampTempo (std::getenv ("KEL2_DOWN") ? 100.0 : 180.0, (juce::int64) ((std::getenv ("KEL2_DOWN") ? 5 : 10) * 48000), ScriptedTransport::RampReport::tempoAtRampStart); });
    const juce::int64 len = std::getenv ("KEL2_LEN") ? std::atoi (std::getenv ("KEL2_LEN")) : 48000;
    const auto expected = script.expected (len);
    const auto played = notesPlayed (script, len, { std::atoi (std::getenv ("KEL2_BS") ? std::getenv ("KEL2_BS") : "1") }, std::getenv ("KEL2_RND") ? PositionStyle::rounded : PositionStyle::exact);
    // Pairs are matched by index only, up to the shorter list, so one missing note shifts every
    // later pair.
    for (size_t i = 0; i < std::min (expected.size(), played.size()); ++i)
        printf ("due %lld played %lld (%lld) key %d/%d\n", (long long) expected[i].sample, (long long) played[i].sample, (long long) (played[i].sample - expected[i].sample), expected[i].message.getNoteNumber(), played[i].message.getNoteNumber());
}

TEST (Scratch, JumpInRamp)
{
    using namespace SongGrid;
    // A separate transport with the same ramp is located to 6.625, and the sample it then reports
    // becomes the point where the script jumps ahead by 0.25.
    ScriptedTransport ramp (48000.0, 100.0);
    ramp.rampTempo (180.0, 4 * 48000, ScriptedTransport::RampReport::tempoAtBlockStart);
    ramp.locate (6.625);
    const auto jumpAt = ramp.getTimeInSamples();
    auto script = playFrom (0.0, 100.0, 48000.0);
    // KEL2_STALE switches the ramp to report its starting tempo.
    const auto report = std::getenv ("KEL2_STALE") ? ScriptedTransport::RampReport::tempoAtRampStart : ScriptedTransport::RampReport::tempoAtBlockStart;
    script.at (0, [=] (auto& t) { t.rampTempo (180.0, (juce::int64) (4 * 48000), report); });
    script.at (jumpAt, [] (auto& t) { t.locate (t.getPpq() + 0.25); });
    const auto expected = script.expected (5 * 48000);
    // KEL2_BS sets one block size, 7 by default.
    const auto played = notesPlayed (script, 5 * 48000, { std::atoi (std::getenv ("KEL2_BS") ? std::getenv ("KEL2_BS") : "7") }, PositionStyle::exact);
    printf ("jump at %lld\n", (long long) jumpAt);
    // Only entries 20 to 31 are printed.
    for (size_t i = 20; i < std::min (expected.size(), played.size()) && i < 32; ++i)
        printf ("due %lld played %lld (%lld) key %d/%d\n", (long long) expected[i].sample, (long long) played[i].sample, (long long) (played[i].sample - expected[i].sample), expected[i].message.getNoteNumber(), played[i].message.getNoteNumber());
}

TEST (Scratch, Bars)
{
    using namespace SongGrid;
    auto steps = playFrom (0.0, 100.0, 48000.0);
    // Tempo steps from 100 to 180 and back, at the samples sampleOf gives for 16.0 at each tempo.
    // Positions are PositionStyle::barsOnly under the LV2 wrapper type.
    steps.at (sampleOf (16.0, 100.0), [] (auto& t) { t.setTempo (180.0); })
        .at (sampleOf (16.0, 100.0) + sampleOf (16.0, 180.0), [] (auto& t) { t.setTempo (100.0); });
    const auto length = sampleOf (16.0, 100.0) + sampleOf (16.0, 180.0) + sampleOf (8.0, 100.0);
    const auto expected = steps.expected (length);
    const auto played = notesPlayed (steps, length, { 13, 500, 1, 4096, 77, 2, 8192 }, PositionStyle::barsOnly, juce::AudioProcessor::wrapperType_LV2);
    // -1 marks entries past the end of the shorter list.
    for (size_t i = 0; i < std::max (expected.size(), played.size()); ++i)
        printf ("%zu due %lld played %lld key %d/%d\n", i, i < expected.size() ? (long long) expected[i].sample : -1LL, i < played.size() ? (long long) played[i].sample : -1LL, i < expected.size() ? expected[i].message.getNoteNumber() : -1, i < played.size() ? played[i].message.getNoteNumber() : -1);
}

TEST (Scratch, BarsRamp)
{
    using namespace SongGrid;
    // The mean of a linear 100→180 ramp is 140 bpm, so a ramp lasting 16/140 minutes ≈ 6.857 s
    // covers exactly 16 quarter notes. At 48 kHz that truncates to 329142 samples, and the ramp
    // back down covers the same 16.
    const auto rampSamples = (juce::int64) (16.0 / 140.0 * 60.0 * 48000.0);
    auto ramps = playFrom (0.0, 100.0, 48000.0);
    ramps.at (0, [=] (auto& t) { t.rampTempo (180.0, rampSamples, ScriptedTransport::RampReport::tempoAtRampStart); })
        .at (rampSamples, [=] (auto& t) { t.rampTempo (100.0, rampSamples, ScriptedTransport::RampReport::tempoAtRampStart); });
    const auto length = 2 * rampSamples + sampleOf (8.0, 100.0);
    const auto expected = ramps.expected (length);
    for (const auto& sizes : gridBlockSizes())
    {
        const auto played = notesPlayed (ramps, length, sizes, PositionStyle::barsOnly, juce::AudioProcessor::wrapperType_LV2);
        // lo and hi start at 0, so the printed offset range always includes zero; at most three
        // key mismatches are printed per block-size set.
        juce::int64 lo = 0, hi = 0; int bad = 0;
        for (size_t i = 0; i < std::min (expected.size(), played.size()); ++i)
        {
            const auto d = played[i].sample - expected[i].sample;
            lo = std::min (lo, d); hi = std::max (hi, d);
            if (played[i].message.getNoteNumber() != expected[i].message.getNoteNumber()) { if (bad++ < 3) printf ("  key mismatch at %zu due %lld\n", i, (long long) expected[i].sample); }
        }
        printf ("%s: expected %zu played %zu off %lld..%lld bad %d\n", describeBlockSizes (sizes).toRawUTF8(), expected.size(), played.size(), (long long) lo, (long long) hi, bad);
        // KEL2_LIST adds the full side-by-side listing.
        if (std::getenv ("KEL2_LIST")) for (size_t i = 0; i < std::max (expected.size(), played.size()); ++i)
            printf ("%zu due %lld played %lld key %d/%d\n", i, i < expected.size() ? (long long) expected[i].sample : -1LL, i < played.size() ? (long long) played[i].sample : -1LL, i < expected.size() ? expected[i].message.getNoteNumber() : -1, i < played.size() ? played[i].message.getNoteNumber() : -1);
    }
}

TEST (Scratch, Stall)
{
    using namespace SongGrid;
    constexpr double bpm = 60.0;
    // The stall lasts 10 s at 48 kHz. fromTheStart is stalled from sample 0 after locate (2.0);
    // midSong plays from 2.0 and stalls at sampleOf (0.5, bpm). KEL2_MID selects midSong.
    constexpr juce::int64 stood = 10 * 48000;
    const auto stall = sampleOf (0.5, bpm);
    SongScript fromTheStart { 48000.0, bpm, {} };
    fromTheStart.at (0, [] (auto& t) { t.locate (2.0); t.setStalled (true); t.play(); }).at (stood, [] (auto& t) { t.setStalled (false); });
    auto midSong = playFrom (2.0, bpm);
    midSong.at (stall, [] (auto& t) { t.setStalled (true); }).at (stall + stood, [] (auto& t) { t.setStalled (false); });
    // Both operands are lvalues of one type, so the reference binds to the chosen script without a
    // copy.
    const auto& script = std::getenv ("KEL2_MID") ? midSong : fromTheStart;
    const auto length = stall + stood + sampleOf (2.0, bpm);
    const auto expected = script.expected (length);
    const auto played = notesPlayed (script, length, { 13, 500, 1, 4096, 77, 2, 8192 });
    for (size_t i = 0; i < std::max (expected.size(), played.size()); ++i)
        printf ("%zu due %lld played %lld key %d/%d\n", i, i < expected.size() ? (long long) expected[i].sample : -1LL, i < played.size() ? (long long) played[i].sample : -1LL, i < expected.size() ? expected[i].message.getNoteNumber() : -1, i < played.size() ? played[i].message.getNoteNumber() : -1);
}
