/*
 * Builds the notes a scripted host transport calls for and checks what the processor plays against
 * them. A SongScript holds transport changes stamped with samples. session hands them to a
 * HostSession. expected replays them sample by sample on a ScriptedTransport and feeds Strikes;
 * expectedInBlocks rereads the host only at block starts. notesPlayed runs a fresh processor whose
 * step keys name their sixteenth. playsTheSong and strikesEachSixteenthWithin compare the two, the
 * latter within per-block allowances from allowancesOf. Each change walk applies a change once, at
 * the first sample at or past its own, in the order the changes were added.
 */
#include "support/SongScript.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace SongGrid
{
namespace
{
// Finds the parameter by its index in the processor's id list.
void set (Vuvedo2AudioProcessor& p, const juce::String& id, float value)
{
    p.setValueToValueTree (p.getParamIds().indexOf (id), value);
}

// The sixteenths a song reaches, sample by sample: every one it passes while it runs on, the one it lands on
// within a sample where it lands (a start, a jump, a wrap), none where it stands.
class Strikes
{
public:
    explicit Strikes (juce::int64 lengthToKeep)
        : length (lengthToKeep)
    {
    }

    // runsOn means the song moved exactly one sample's beats since the last call, within 1e-9.
    // Example: last 0.2499 and now 0.25005 strikes q from floor(0.9996)+1 = 1 while q <= 1.0002,
    // so only sixteenth 1. A landing strikes floor(ppq*4) only if ppq lies less than one sample's
    // beats past it. Landing on 1.0 strikes 4; landing on 1.1 strikes nothing.
    void at (juce::int64 sample, const ScriptedTransport& song)
    {
        const auto ppq = song.getPpq();
        const auto sixteenths = ppq * stepsPerBeat;
        const auto runsOn = wasPlaying && std::abs (ppq - (last + lastStep)) < 1.0e-9;
        const auto stands = wasPlaying && ppq == last;

        if (runsOn)
        {
            for (auto q = (juce::int64) std::floor (last * stepsPerBeat) + 1; (double) q <= sixteenths; ++q)
                strike (q, sample);
        }
        else if (! stands)
        {
            const auto q = (juce::int64) std::floor (sixteenths);
            if (ppq - (double) q / stepsPerBeat < song.beatsOver (1))
                strike (q, sample);
        }

        // Recorded for the next call; wasPlaying stays false after stopped, so the next call is a
        // landing.
        wasPlaying = true;
        last = ppq;
        lastStep = song.beatsOver (1);
    }

    void stopped() noexcept { wasPlaying = false; }

    NoteList notes;

private:
    // A note falling at or past length is dropped, so runs of different lengths keep only notes
    // inside them.
    void strike (juce::int64 sixteenth, juce::int64 sample)
    {
        if (sample + noteDelay < length)
            notes.push_back (
                { sample + noteDelay, juce::MidiMessage::noteOn (1, keyOf (sixteenth), (juce::uint8) 120) });
    }

    const juce::int64 length;
    double last = std::numeric_limits<double>::quiet_NaN(), lastStep = 0.0;
    bool wasPlaying = false;
};

struct BlockAllowance
{
    juce::int64 blockStart;
    Allowance allowance;
};

// Replays the changes block by block. drift is the beats the host moved, in samples at the
// reported tempo, less the block's length. Example: 120 bpm at 48 kHz gives 24000 samples per
// beat; 0.02 beats over 512 samples gives drift 480 - 512 = -32. ahead turns those beats short
// into samples at the tempo the host has after the block.
std::vector<BlockAllowance> allowancesOf (const SongScript& script, juce::int64 length, const std::vector<int>& sizes,
                                          PositionStyle style,
                                          const std::function<Allowance (const BlockDrift&)>& allowanceOf)
{
    const auto starts = script.session (style).blockStarts (length, sizes);
    ScriptedTransport host (script.sampleRate, script.bpm);
    auto change = script.changes.begin();
    std::vector<BlockAllowance> allowances;

    for (size_t b = 0; b < starts.size(); ++b)
    {
        for (; change != script.changes.end() && change->first <= starts[b]; ++change)
            change->second (host);

        // The last block runs to length.
        const auto end = b + 1 < starts.size() ? starts[b + 1] : length;
        const auto samplesPerBeat = 60.0 * script.sampleRate / host.getReportedBpm();
        const auto from = host.getPpq();
        host.advance ((int) (end - starts[b]));

        const auto drift = (host.getPpq() - from) * samplesPerBeat - (double) (end - starts[b]);
        const auto ahead = juce::jmax (0.0, -drift) / samplesPerBeat * 60.0 * script.sampleRate / host.getBpm();
        allowances.push_back ({ starts[b], allowanceOf ({ samplesPerBeat, drift, ahead }) });
    }

    return allowances;
}
} // namespace

// Example: sixteenth 13 is beat 3, step 1, so 36 + 12*3 + 2*1 = 74.
int keyOf (juce::int64 sixteenth)
{
    const auto beat = sixteenth / stepsPerBeat;
    return 36 + 12 * (int) (beat % 4) + 2 * (int) (sixteenth % stepsPerBeat);
}

// Block b's step s gets octave b-1 and pitch 2(s-1), the same terms keyOf adds to 36.
void giveEachStepAKey (Vuvedo2AudioProcessor& p)
{
    for (int b = 1; b <= 4; ++b)
        for (int s = 1; s <= stepsPerBeat; ++s)
        {
            set (p, "blk" + juce::String (b) + "_oct_stp" + juce::String (s), (float) (b - 1));
            set (p, "blk" + juce::String (b) + "_pitch_stp" + juce::String (s), (float) (2 * (s - 1)));
        }
}

SongScript& SongScript::at (juce::int64 sample, HostSession::TransportChange change)
{
    changes.emplace_back (sample, std::move (change));
    // Returns the script so calls chain.
    return *this;
}

HostSession SongScript::session (PositionStyle style) const
{
    HostSession s (sampleRate, bpm);
    s.setPositionStyle (style);
    for (const auto& [sample, change] : changes)
        s.transportAt (sample, change);
    return s;
}

NoteList SongScript::expected (juce::int64 length) const
{
    ScriptedTransport song (sampleRate, bpm);
    auto change = changes.begin();
    Strikes strikes (length);

    for (juce::int64 s = 0; s < length; ++s)
    {
        for (; change != changes.end() && change->first <= s; ++change)
            change->second (song);

        if (song.isPlaying())
            strikes.at (s, song);
        else
            strikes.stopped();

        song.advance (1);
    }

    return strikes.notes;
}

// host is the real transport; song is what the plug-in infers, copied from host at block starts.
// standsAt is the host time at which a waiting song resumes. lastStart is the time reported at the
// previous block start, to spot a replay.
NoteList SongScript::expectedInBlocks (juce::int64 length, const std::vector<int>& blockSizes) const
{
    const auto starts = session().blockStarts (length, blockSizes);
    auto nextStart = starts.begin();
    ScriptedTransport host (sampleRate, bpm);
    auto change = changes.begin();
    Strikes strikes (length);

    std::optional<ScriptedTransport> song;
    std::optional<juce::int64> standsAt;
    std::optional<juce::int64> lastStart;

    // Copies the host's transport, unstalled, and ends any wait.
    const auto songFromHost = [&]
    {
        song.emplace (host);
        song->setStalled (false);
        standsAt.reset();
    };

    for (juce::int64 s = 0; s < length; ++s)
    {
        // The host's time before this sample's changes, which tells a host that ran on apart from
        // one that jumped.
        const auto ranOn = host.getTimeInSamples();
        for (; change != changes.end() && change->first <= s; ++change)
            change->second (host);

        const auto playing = host.isPlaying();

        if (nextStart != starts.end() && *nextStart == s)
        {
            ++nextStart;
            const auto at = host.getTimeInSamples();
            const auto replays = lastStart == at;

            // A start, or a host where the song went on, has the song take the host's; a stand or a replay has
            // it wait where it got to; a host that runs on towards where the song waits leaves it waiting; any
            // other report is a jump, and the song lands there.
            if (! playing)
            {
                song.reset();
                standsAt.reset();
            }
            else if (! song.has_value() || at == song->getTimeInSamples())
            {
                songFromHost();
            }
            else if (replays)
            {
                // A replay while already waiting keeps the earlier wait point.
                standsAt = standsAt.value_or (song->getTimeInSamples());
            }
            else if (! (standsAt.has_value() && at == ranOn))
            {
                songFromHost();
            }

            lastStart = at;
        }

        // The host has caught up with where the song waits, so the song resumes from the host's
        // own place.
        if (standsAt.has_value() && host.getTimeInSamples() == *standsAt)
            songFromHost();

        // A song that stands strikes nothing; once it goes on it strikes what it passes from where it stood.
        if (! song.has_value())
            strikes.stopped();
        else if (! standsAt.has_value())
            strikes.at (s, *song);

        host.advance (1);
        // A waiting song does not advance, so it stays where it stood.
        if (song.has_value() && ! standsAt.has_value())
            song->advance (1);
    }

    return strikes.notes;
}

const std::vector<std::vector<int>>& gridBlockSizes()
{
    static const std::vector<std::vector<int>> sizes {
        { 1 }, { 7 }, { 64 }, { 512 }, { 4096 }, { 8192 }, { 13, 500, 1, 4096, 77, 2, 8192 }
    };
    return sizes;
}

NoteList notesPlayed (const SongScript& script, juce::int64 length, const std::vector<int>& blockSizes,
                      PositionStyle style, juce::AudioProcessor::WrapperType format)
{
    // Sets the wrapper type for the processor constructed next, then clears it so later processors
    // are not affected.
    juce::AudioProcessor::setTypeOfNextNewPlugin (format);
    Vuvedo2AudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    if (style == PositionStyle::ardour)
        p.countBarsLikeArdour();
    giveEachStepAKey (p);
    // Runs the whole length in the given block sizes and keeps only the note-ons.
    return noteOnsOf (script.session (style).run (p, length, blockSizes).midiOut);
}

::testing::AssertionResult playsTheSong (const SongScript& script, juce::int64 length, PositionStyle style, int slack,
                                         juce::AudioProcessor::WrapperType format)
{
    const auto expected = script.expected (length);

    // The first block-size set that differs fails, and the message names the sizes.
    for (const auto& sizes : gridBlockSizes())
        if (auto same = sameEvents (expected, notesPlayed (script, length, sizes, style, format), slack); ! same)
            return same << ", " << describeBlockSizes (sizes);

    return ::testing::AssertionSuccess();
}

NotesDue notesDue (const SongScript& script, juce::int64 from, juce::int64 length, juce::int64 runOn)
{
    // Notes after length are kept, so a song that ran ahead near the end still has a note to
    // match.
    auto notes = script.expected (length + runOn);
    notes.erase (std::remove_if (notes.begin(), notes.end(), [from] (const auto& e) { return e.sample < from; }),
                 notes.end());
    const auto beforeEnd =
        (size_t) std::count_if (notes.begin(), notes.end(), [length] (const auto& e) { return e.sample < length; });
    return { std::move (notes), beforeEnd };
}

::testing::AssertionResult strikesEachSixteenthWithin (const SongScript& script, juce::int64 from, juce::int64 length,
                                                       PositionStyle style, juce::AudioProcessor::WrapperType format,
                                                       const std::function<Allowance (const BlockDrift&)>& allowanceOf,
                                                       const std::vector<std::vector<int>>& blockSizes)
{
    // A tenth of a second of run-on, 4800 samples at 48 kHz.
    const auto [expected, dueBeforeEnd] = notesDue (script, from, length, (juce::int64) script.sampleRate / 10);

    for (const auto& sizes : blockSizes)
    {
        auto played = notesPlayed (script, length, sizes, style, format);
        played.erase (std::remove_if (played.begin(), played.end(), [from] (const auto& e) { return e.sample < from; }),
                      played.end());
        const auto allowances = allowancesOf (script, length, sizes, style, allowanceOf);

        // The loop runs to the larger count, so too few notes played or more than the run-on list
        // holds both fail.
        for (size_t i = 0; i < std::max (dueBeforeEnd, played.size()); ++i)
        {
            if (i >= played.size() || i >= expected.size())
                return ::testing::AssertionFailure() << dueBeforeEnd << " notes expected, " << played.size()
                                                     << " played, " << describeBlockSizes (sizes);

            const auto due = expected[i].sample;
            // The allowance of the last block whose start is at or before the sample.
            const auto blockOf = [&] (juce::int64 sample)
            {
                return std::prev (std::upper_bound (allowances.begin(), allowances.end(), sample,
                                                    [] (auto s, const BlockAllowance& a) { return s < a.blockStart; }));
            };
            // The step's own sample is noteDelay before its note, and the block it falls in
            // decides.
            const auto block = blockOf (due - noteDelay);
            auto early = 0.0;
            // The early allowance is the largest over every block from the earlier of the played
            // note and the step to the due block. Example: a step due in block 3 but played in
            // block 2 takes the larger of the two blocks' allowances.
            for (auto b = blockOf (std::min (due, played[i].sample) - noteDelay); b <= block; ++b)
                early = juce::jmax (early, b->allowance.early);
            const auto late = block->allowance.late;
            const auto off = (double) (played[i].sample - due);

            // With inTicks at 24000 samples per beat, tickAndAHalf is 18.75, so a note may lie
            // from -21.75 to +22.75 samples.
            if (played[i].message.getNoteNumber() != expected[i].message.getNoteNumber() || off < -(reportSlack + early)
                || off > reportSlack + late)
                return ::testing::AssertionFailure()
                    << "note " << i << ": key " << expected[i].message.getNoteNumber() << " due at " << due << " ("
                    << -early << " to +" << late << "), key " << played[i].message.getNoteNumber() << " played at "
                    << played[i].sample << ", " << describeBlockSizes (sizes);
        }
    }

    return ::testing::AssertionSuccess();
}

juce::int64 sampleOf (double ppq, double bpm, double rate)
{
    // Example: beat 1 at 120 bpm and 48 kHz gives 24000.
    return (juce::int64) std::llround (ppq * 60.0 / bpm * rate);
}

SongScript playFrom (double ppq, double bpm, double rate)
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

SongScript onMap (std::vector<ScriptedTransport::TempoPoint> tempos, double ppq,
                  std::vector<ScriptedTransport::MeterPoint> meters, double rate)
{
    // The script's bpm is the first tempo point's, so tempos must not be empty.
    SongScript script { rate, tempos.front().bpm, {} };
    script.at (0,
               [=] (auto& t)
               {
                   t.setTempoMap (tempos);
                   t.setMeterMap (meters);
                   t.locate (ppq);
                   t.play();
               });
    return script;
}

juce::int64 sampleAt (const std::vector<ScriptedTransport::TempoPoint>& tempos, double ppq, double rate)
{
    // A transport located on the map reports the sample for ppq.
    ScriptedTransport map (rate);
    map.setTempoMap (tempos);
    map.locate (ppq);
    return map.getTimeInSamples();
}
} // namespace SongGrid
