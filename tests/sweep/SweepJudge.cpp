#include "sweep/SweepJudge.h"

#include "sequencer/HostPaceBounds.h"
#include "support/SongScript.h"
#include "transport/HostResolution.h"
#include "transport/HostSpeed.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <sstream>
#include <utility>

namespace SongSweep
{
namespace
{
using SongGrid::keyOf;
using SongGrid::noteDelay;
using SongGrid::reportSlack;

// A sixteenth the song reaches: the sample its note is due at and its key. One a stated limit leaves free need not
// sound; one whose note is due past the run's end may, a step reached in the run's last samples among them. One the
// song would have reached had the host not stopped or moved may sound only where a note struck before the host did so
// is its own.
struct Due
{
    juce::int64 sample;
    int key;
    bool free, pastTheEnd;
    juce::int64 struckBefore = std::numeric_limits<juce::int64>::max();

    bool counts() const noexcept { return ! pastTheEnd && struckBefore == std::numeric_limits<juce::int64>::max(); }
};

// Samples in which no note is a fault, as a stated limit leaves them free.
struct Span
{
    juce::int64 from, to;
};

struct Allowance
{
    double early, late;
};

// The song goes on past the run's end, so that a note struck early near the end has the sixteenth it is early for: at
// 20 BPM a block of 8192 samples at 400 BPM runs more than three seconds ahead.
constexpr double runOnSeconds = 4.0;

// ---- What the plug-in states it cannot do, each with its bound, and nowhere else ----

// A block plays at the tempo the host reports at its start from where the host puts it: its notes lie off their
// places by as far as the host's song moves off that tempo over the block (through a ramp, past a tempo point inside
// the block or a loop's wrap into another tempo, at a speed other than 1), and a song running ahead by as far as the
// host takes to catch up with it, along its map: on a ramp down, at a tempo that goes on falling. The host's
// resolution spans the samples its song takes for it, more than at the reported tempo where the song moves slower, as
// through a ramp down.
Allowance blockTempo (const HostBlock& block, const Song& song, ScriptedTransport& map, double resolutionInQuarters)
{
    const auto rate = song.rate;
    const auto offAt = [&] (double bpm)
    {
        const auto samplesPerBeat = 60.0 * rate / bpm;
        const auto drift = block.beatsRun * samplesPerBeat - block.length;
        const auto lead = juce::jmax (0.0, -drift) / samplesPerBeat;
        map.locate (block.ppqAtEnd);
        const auto from = map.getTimeInSamples();
        map.locate (block.ppqAtEnd + lead);
        return juce::jmax (std::abs (drift), (double) (map.getTimeInSamples() - from) / song.speed);
    };
    // A host that tells no speed has its blocks played at its tempo alone until the plug-in learns the speed from its
    // frames, and at its tempo times that speed from then on.
    const auto off = juce::jmax (offAt (block.reportedBpm), offAt (block.reportedBpm * block.speedFromFrames))
        + resolutionInQuarters * 60.0 * rate / juce::jmin (block.reportedBpm, block.bpmAtEnd);
    return { off, 1.0 + off };
}

// A start inside a beat, the chainer's step, rather than on it plays that beat's block from its first step, a step
// apart from there, off the song's grid until the next beat: the beat where the plug-in places the start.
bool startsInsideAStep (double ppq, double beatsOfASample) noexcept { return ppq - std::floor (ppq) >= beatsOfASample; }

// A VST3 host tells no speed: the first block after the plug-in's first start plays at the tempo it reports alone, and
// the plug-in's own clock reaches the beats ahead, which the song reaches at that tempo times the speed, where the
// tempo alone takes it within that block. The sample there, from the start at a sample of the run.
std::optional<juce::int64> atTheTempoAlone (Family family, const Song& song, const Performance& performance,
                                            juce::int64 start, double beats)
{
    const auto& blocks = performance.blocks;
    const auto block =
        std::find_if (blocks.begin(), blocks.end(),
                      [start] (const HostBlock& b) { return b.start <= start && start < b.start + b.length; });
    if (! (family == Family::vst3 || family == Family::vst3Ticks || family == Family::vst3Summed)
        || block == blocks.end() || ! (block->reportedBpm > 0.0))
        return std::nullopt;
    return juce::jmin (block->start + block->length,
                       start + (juce::int64) std::ceil (beats * 60.0 * song.rate / block->reportedBpm));
}

// An LV2 host that gives its bar and the beat within it is placed at a start or a relocation on the bar count times
// the bar's length in the current meter: after meter changes every step's key moves by the difference, in sixteenths.
// Where the bar the host wrote there holds the landing within a sample, that bar and the meter it wrote count: a
// landing it floors to the sample before a meter change lies in the bar that starts there, counted in the meter before.
juce::int64 barsOfTheCurrentMeter (Family family, const std::vector<Meter>& meters, double ppq, double beatsOfASample,
                                   const juce::AudioPlayHead::PositionInfo* written) noexcept
{
    if (family != Family::lv2EveryCycle && family != Family::jalv && family != Family::ardour
        && family != Family::qtractor)
        return 0;

    auto place = barAt (meters, ppq);
    if (written != nullptr && written->getBarCount().hasValue() && written->getTimeSignature().hasValue())
    {
        const auto bar = *written->getBarCount();
        const auto lengthOf = [] (const Meter& m) { return m.numerator * 4.0 / m.denominator; };
        juce::int64 before = 0;
        for (size_t i = 0; i < meters.size(); ++i)
        {
            const auto inMeter = i + 1 < meters.size()
                ? std::llround ((meters[i + 1].ppq - meters[i].ppq) / lengthOf (meters[i]))
                : std::numeric_limits<juce::int64>::max();
            if (bar - before < inMeter)
            {
                const auto into = ppq - meters[i].ppq - (double) (bar - before) * lengthOf (meters[i]);
                const auto signature = *written->getTimeSignature();
                if (into > -beatsOfASample && into < lengthOf (meters[i]))
                    place = { bar, into, { ppq - into, signature.numerator, signature.denominator } };
                break;
            }
            before += inMeter;
        }
    }

    const auto barStart = (double) place.index * place.meter.numerator * 4.0 / place.meter.denominator;
    return std::llround ((barStart + place.intoBar - ppq) * SongGrid::stepsPerBeat);
}

// In a meter whose beat is a half or a whole note, Ardour's beat within the bar reads two or four ways a quarter note
// apart: at a start or a relocation in a song whose tempo or meter changed before that point, where its frame at its
// tempo no longer tells the bar it lies in, the LV2 may start up to a beat less a quarter note off its place. The count
// leaves a reading a quarter note off the song's last, a beat less a quarter note after the start at most, and the LV2
// takes the song's at the next buffer's start: the buffer in which that ends still plays the reading before. At a
// start or a relocation in a song of one tempo and meter up to there, the frame tells the reading, except where it
// fits another one in another note Ardour offers as well, as the note the plug-in learnt before may: the first buffer
// may play that one.
std::optional<double> readsTwoWaysUntil (Family family, const Song& song, double ppq)
{
    // A start within a sample before a sixteenth reaches it in the buffer after, which the other reading may lose too.
    constexpr double pastTheStartsSixteenth = 0.5 / SongGrid::stepsPerBeat;
    const auto meter = barAt (song.meters, ppq).meter;
    const auto changedBefore =
        std::any_of (song.tempos.begin() + 1, song.tempos.end(), [ppq] (const Tempo& t) { return t.ppq <= ppq; })
        || std::any_of (song.tempos.begin(), song.tempos.end(),
                        [ppq] (const Tempo& t) { return t.rampsToNext && t.ppq < ppq; })
        || std::any_of (song.meters.begin() + 1, song.meters.end(), [ppq] (const Meter& m) { return m.ppq <= ppq; });
    if (family != Family::ardour || meter.denominator > 2)
        return std::nullopt;
    if (changedBefore)
        return ppq + 4.0 / meter.denominator - 1.0;
    if (! (ppq > 0.0))
        return std::nullopt;

    // The readings Ardour's rounded index gives of the place on its tick (it counts quarter notes in ticks), each where
    // the frame counts the notes the tempo's note makes of the place: another Ardour note fits where that many notes
    // make the reading.
    const auto perBeat = 4.0 / meter.denominator;
    const auto onATick = std::round (ppq / HostResolution::tick) * HostResolution::tick;
    const auto index = std::floor (onATick / perBeat + 0.5);
    const auto intoAQuarter = onATick - std::floor (onATick);
    const auto notes = ppq / song.tempos.front().note;
    for (const auto shift : { -2.0, -1.0, 0.0, 1.0 })
        if (const auto off = intoAQuarter + shift, reading = index * perBeat + off;
            off >= -0.5 * perBeat && off < 0.5 * perBeat && reading > 0.0 && std::abs (reading - ppq) >= 0.5)
            for (const auto note : Dimensions {}.tempoNotes)
                if (std::abs (reading / notes / quartersOfNote (note) - 1.0) <= resolutionInQuarters (family) / reading)
                    return onATick + pastTheStartsSixteenth;
    return std::nullopt;
}

// The beat of the meter at or before a place, as Qtractor writes it where its transport starts or lands: its map puts
// each beat on a whole frame, so that a place within a sample short of a beat lies on it.
double qtractorsBeatAt (const Song& song, double ppq, double beatsOfASample)
{
    const auto bar = barAt (song.meters, ppq);
    const auto perBeat = 4.0 / bar.meter.denominator;
    return ppq + beatsOfASample - std::fmod (bar.intoBar + beatsOfASample, perBeat);
}

// Qtractor gives the whole beat at or before where its transport starts or lands, and the plug-in places the song
// within that beat from the frame at the tempo, which holds only where the song kept one tempo up to there: a start or
// a relocation after a tempo change, on a beat or inside one, lies anywhere in that beat until Qtractor writes the
// next one, at the first cycle that begins at or after it.
std::optional<double> unplacedWithinItsBeatUntil (Family family, const Song& song, double ppq, double beatsOfASample)
{
    const auto changedBefore =
        std::any_of (song.tempos.begin() + 1, song.tempos.end(), [ppq] (const Tempo& t) { return t.ppq <= ppq; });
    if (family != Family::qtractor || ! changedBefore)
        return std::nullopt;
    return qtractorsBeatAt (song, ppq, beatsOfASample) + 4.0 / barAt (song.meters, ppq).meter.denominator;
}

// The tempo point a place lies past.
Tempo tempoAt (const Song& song, double ppq)
{
    auto tempo = song.tempos.front();
    for (const auto& t : song.tempos)
        if (t.ppq <= ppq)
            tempo = t;
    return tempo;
}

// Whole beats summed in quarter notes lie within this of each other.
constexpr double beatsSummed = 1.0e-9;

// Qtractor's count of beats from the song's start at a bar's first beat, each in the note of its meter there.
double qtractorsCountAt (const Song& song, const ScriptedTransport::Bar& bar)
{
    auto beats = 0.0;
    for (size_t i = 0; i + 1 < song.meters.size() && song.meters[i + 1].ppq <= bar.meter.ppq; ++i)
        beats += std::round ((song.meters[i + 1].ppq - song.meters[i].ppq) * song.meters[i].denominator / 4.0);
    return beats + (double) ((bar.index - barAt (song.meters, bar.meter.ppq).index) * bar.meter.numerator);
}

// Qtractor's tempo counts a note of its own, which only the frames its beats are stamped with show: where the song
// starts, lands or runs into a stretch whose note the plug-in may not hold (at its first start, the quarter), it runs
// at the count in a note held before until Qtractor's beats show the stretch's. Their pace is measured from the first
// beat written there (the song's start itself, or a tempo point's bar line; the next beat past a landing elsewhere,
// whose frame places it in no note, or past a point that changes only the note, whose first beat spans both notes),
// over a beat at least and over at least as many of the longest buffers as a stamp's lateness allows. Until Qtractor
// writes the beat that ends it, a song that runs ahead stands a buffer past the last beat it reached, and one that
// runs behind catches up at a beat, passing sixteenths unheard: up to there, and as far as two of the longest buffers
// ahead of it at the longest held note's pace or, where that is slower, the stretch's own, a sixteenth may sound
// anywhere from the landing or the point, or not at all. The beat that ends the measure shows the note only where
// Qtractor writes it, at the first cycle that begins at or after it: a move there has it write the move's position
// instead.
struct NotShown
{
    double showingBeat, until;
};

std::optional<NotShown> inANoteNotShownUntil (Family family, const Song& song, double ppq, double beatsOfASample,
                                              bool lands, const std::vector<double>& notesShown, int longestBuffer)
{
    const auto tempo = tempoAt (song, ppq);
    const auto heldNote = *std::max_element (notesShown.begin(), notesShown.end());
    if (family != Family::qtractor
        || std::all_of (notesShown.begin(), notesShown.end(), [&] (double n) { return n == tempo.note; }))
        return std::nullopt;

    const auto perBeat = 4.0 / barAt (song.meters, ppq).meter.denominator;
    const auto beat = qtractorsBeatAt (song, ppq, beatsOfASample);
    const auto before =
        std::find_if (song.tempos.rbegin(), song.tempos.rend(), [&] (const Tempo& t) { return t.ppq < tempo.ppq; });
    const auto countKept = before != song.tempos.rend() && before->bpm / before->note == tempo.bpm / tempo.note;
    auto from = (lands && ppq > 0.0) || (! lands && countKept) ? beat + perBeat : beat;
    auto measuredIn = perBeat;
    const auto barEnd = [&] (double at)
    {
        const auto bar = barAt (song.meters, at);
        return at - bar.intoBar + bar.meter.numerator * 4.0 / bar.meter.denominator;
    };
    // Where Qtractor counted fewer beats than the bars make and more than the bar holds up to a beat, it writes that
    // beat as 2^32, and no other such beat of its bar but the bar's first.
    const auto countsBelowNone = [&] (double at)
    {
        const auto bar = barAt (song.meters, at);
        const auto count = qtractorsCountAt (song, bar) + std::round (bar.intoBar * bar.meter.denominator / 4.0);
        return count < (double) (bar.index * bar.meter.numerator) && count + 1.0 > bar.meter.numerator;
    };
    const auto measured = longestBuffer / HostResolution::maxStampShare * tempo.bpm / 60.0 / song.rate;
    // The beat a measure from a beat ends on, over a beat at least and over as many quarter notes as measured.
    const auto measureEnd = [&] (double at, double in)
    { return at + in * juce::jmax (1.0, std::ceil (measured / in)); };
    // A landing past the song's first bar has its place in its bar from Qtractor's count alone, a guess: a measure
    // that would reach a meter change from there starts again at that change's bar line.
    auto fromAChange = false;
    if (lands && barAt (song.meters, ppq).index > 0)
        if (const auto change =
                std::find_if (song.meters.begin() + 1, song.meters.end(),
                              [&] (const Meter& m) { return m.ppq > from && m.ppq <= measureEnd (from, measuredIn); });
            change != song.meters.end())
        {
            from = change->ppq;
            fromAChange = true;
        }
    const auto meterChanged =
        std::any_of (song.meters.begin() + 1, song.meters.end(), [&] (const Meter& m) { return m.ppq <= from; });
    if (meterChanged)
    {
        // Past a meter change a landing's beats lie where its bar places them, from the bar's next first beat, and
        // are that bar's meter's. Where that bar's first beat is counted below none, the beats Qtractor writes after
        // it in that bar, if any, tell no place after a landing: the pace shows from bar line to bar line.
        if (lands && ! fromAChange)
            from = barEnd (ppq);
        const auto bar = barAt (song.meters, from);
        measuredIn = 4.0 / bar.meter.denominator;
        const auto writesNoOther =
            qtractorsCountAt (song, bar) + bar.meter.numerator <= (double) (bar.index * bar.meter.numerator);
        if (countsBelowNone (from - bar.intoBar) && (lands || writesNoOther))
        {
            measuredIn = bar.meter.numerator * 4.0 / bar.meter.denominator;
            from = bar.intoBar < beatsSummed ? from - bar.intoBar : barEnd (from);
        }
    }
    const auto pastItsPace = tempo.bpm / tempo.note * juce::jmax (heldNote, tempo.note) / 60.0 / song.rate;
    auto showingBeat = measureEnd (from, measuredIn);
    // Qtractor writes only its meter's beats: a measure that runs past a meter change ends on the first of that
    // meter's beats at or after it.
    {
        const auto bar = barAt (song.meters, showingBeat);
        const auto perBeatThere = 4.0 / bar.meter.denominator;
        const auto pastABeat = std::fmod (bar.intoBar, perBeatThere);
        if (pastABeat > beatsSummed && perBeatThere - pastABeat > beatsSummed)
            showingBeat += perBeatThere - pastABeat;
    }
    // A measure that would end on a beat Qtractor does not write ends at its bar's end.
    if (meterChanged && barAt (song.meters, showingBeat).intoBar > beatsSummed && countsBelowNone (showingBeat))
        showingBeat = barEnd (showingBeat);
    return NotShown { showingBeat, showingBeat + 2.0 * longestBuffer * pastItsPace };
}

// Qtractor counts its beats from the song's start, each in its meter's note: after a meter change its beat within the
// bar and the beats before it do not tell where in its bar a start or a relocation lies, and the plug-in learns that
// only where Qtractor writes a bar's first beat right after the beat before it, as it does where its cycles are shorter
// than its beats. Until the buffer that brings that beat, a landing past a meter change lies anywhere in its bar: the
// sample that buffer starts at, the run's end where none comes before the song stops. A landing within a sample before
// a meter change, which the host puts on it, lies past it.
std::optional<juce::int64> unplacedInItsBarUntil (Family family, const Song& song, const Performance& performance,
                                                  const ScriptedTransport& transport, juce::int64 landing, double ppq,
                                                  double beatsOfASample)
{
    if (family != Family::qtractor
        || std::none_of (song.meters.begin() + 1, song.meters.end(),
                         [&] (const Meter& m) { return m.ppq <= ppq + beatsOfASample; }))
        return std::nullopt;

    std::optional<double> lastBeat;
    for (const auto& written : performance.positions)
    {
        if (written.sample < landing)
            continue;
        if (! written.info.getIsPlaying())
            break;

        const auto beat = transport.qtractorBeatAt (*written.info.getTimeInSamples());
        const auto beatBefore = beat - 4.0 / barAt (song.meters, beat - beatsSummed).meter.denominator;
        if (lastBeat.has_value() && std::abs (barAt (song.meters, beat).intoBar) < beatsSummed
            && std::abs (beatBefore - *lastBeat) < beatsSummed)
            return written.sample;
        lastBeat = beat;
    }
    return song.length;
}

// A stop or a jump made within the samples between a step's start and its report drops the step, which lasted only
// those samples: it need not sound. A jump there from a chainer step restarts the block at the report, and the block
// plays off the song's grid by the jump until the next chainer step.
bool movesBeforeTheReport (const Due& step, juce::int64 sample) noexcept
{
    return sample > step.sample - noteDelay && sample < step.sample;
}

// Ardour rounds its places to ticks of 1/1920: a stretch's pace shows its note once the song has run far enough in it,
// from where it entered or last landed there, for two ticks to be less than a hundredth of the way, an eighth of a
// quarter note.
constexpr double quartersToShowANote = 0.125;

// Ardour tells an LV2 only its tempo's count: where the song runs into a stretch whose tempo counts another note than
// the stretches before (at the plug-in's first start, the quarter), the buffers in which it runs before the stretch's
// positions show the note play the count in a note the plug-in held before. They run ahead of a tempo in shorter
// notes, striking the sixteenths they reach early within them, and behind one in longer notes, a sixteenth they pass
// sounding at the next buffer's start: their notes may lie early by as far past the buffer's end as the song's map puts
// the place the held note's pace reaches (the buffer times that pace over the stretch's less one, or more where a
// slower tempo follows), or late by the buffer. A ramp, which Ardour reports at its first tempo, shows its note only to
// a song that ran in from its start: where the song landed inside it, a landing there again after the song ran on
// plays at the pace the song last ran at through the ramp, somewhere between its two tempos, unless the host stopped
// in between.
std::vector<Allowance> buffersInANoteHeldBefore (Family family, const Song& song, const std::vector<HostBlock>& blocks)
{
    std::vector<Allowance> allowances (blocks.size(), Allowance { 0.0, 0.0 });
    if (family != Family::ardour)
        return allowances;

    const auto noteAt = [&song] (double ppq)
    {
        auto note = song.tempos.front().note;
        for (const auto& tempo : song.tempos)
            if (tempo.ppq <= ppq)
                note = tempo.note;
        return note;
    };

    // The ramp a place lies in, if any: its tempo point's index.
    const auto rampAt = [&song] (double ppq) -> std::optional<size_t>
    {
        std::optional<size_t> ramp;
        for (size_t i = 0; i < song.tempos.size() && song.tempos[i].ppq <= ppq; ++i)
            ramp = song.tempos[i].rampsToNext && i + 1 < song.tempos.size() ? std::optional<size_t> (i) : std::nullopt;
        return ramp;
    };

    auto map = songPlacesOf (family, song);
    std::vector<double> heldBefore { 1.0 };
    std::optional<double> note;
    auto ranFrom = 0.0;
    auto shown = false;
    // The ramp the song landed inside, which shows no note, and the one whose last pace a landing plays at.
    std::optional<size_t> landedInRamp, atTheLastPaceOf;
    auto countFrom = song.tempos.front().ppq;
    auto stopped = false;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        // A stop ends the run through the ramp: a start after it carries no pace of it on.
        if (! blocks[b].playing)
        {
            stopped = true;
            continue;
        }

        // A block that begins where the last began runs through nothing, unless the host rolls on from a stand in it.
        if (b > 0 && blocks[b - 1].playing && blocks[b - 1].frame == blocks[b].frame
            && blocks[b].ppqAtEnd == blocks[b].ppq)
            continue;

        if (const auto here = noteAt (blocks[b].ppq); ! note.has_value() || here != *note)
        {
            if (note.has_value())
                heldBefore.push_back (*note);
            note = here;
            ranFrom = blocks[b].ppq;
            shown = false;
            landedInRamp.reset();
            atTheLastPaceOf.reset();
        }

        // The plug-in measures each count from the first position that gives it: a run across a tempo point into
        // another count in the same note shows the note only from there.
        if (const auto point = tempoAt (song, blocks[b].ppq).ppq; point != countFrom)
        {
            countFrom = point;
            if (! shown)
                ranFrom = blocks[b].ppq;
        }

        // Frames that moved by other than the last block within the stretch before it showed the note land where the
        // song shows no pace yet.
        const auto ranOn = b > 0
            && blocks[b].frame
                == blocks[b - 1].frame + song.frameAt (blocks[b - 1].start + blocks[b - 1].length)
                    - song.frameAt (blocks[b - 1].start);
        const auto ramp = rampAt (blocks[b].ppq);
        if (! ranOn)
        {
            if (landedInRamp.has_value())
            {
                atTheLastPaceOf = shown && ramp == landedInRamp && ! stopped ? ramp : std::nullopt;
                shown = false;
            }
            landedInRamp = ramp.has_value() && blocks[b].ppq > song.tempos[*ramp].ppq ? ramp : std::nullopt;
        }
        else if (ramp != landedInRamp)
            landedInRamp.reset();
        stopped = false;
        if (! shown && ! ranOn)
            ranFrom = blocks[b].ppq;
        shown = shown || std::abs (blocks[b].ppq - ranFrom) >= quartersToShowANote;
        if (shown)
            continue;

        if (atTheLastPaceOf.has_value())
        {
            const auto toEnd = song.tempos[*atTheLastPaceOf + 1].bpm / song.tempos[*atTheLastPaceOf].bpm;
            allowances[b].early = juce::jmax (0.0, toEnd - 1.0) * blocks[b].length;
            allowances[b].late = toEnd < 1.0 ? (double) blocks[b].length : 0.0;
            continue;
        }

        for (const auto held : heldBefore)
        {
            map.locate (blocks[b].ppq + blocks[b].length * blocks[b].reportedBpm * held / *note / (60.0 * song.rate));
            const auto reachedAlongTheMap =
                (double) (map.getTimeInSamples() - blocks[b].frame) - (double) blocks[b].length;
            allowances[b].early =
                juce::jmax (allowances[b].early, (held / *note - 1.0) * blocks[b].length, reachedAlongTheMap);
            allowances[b].late = juce::jmax (allowances[b].late, held < *note ? (double) blocks[b].length : 0.0);
        }
    }
    return allowances;
}

// A start inside a beat in a buffer that runs behind the song in a note held before plays that beat's block on the
// plug-in's own clock at the held note's slower pace: its steps, a step apart, sound up to that buffer's end, also past
// where the song reaches the next beat. The sample there, from the start at a sample of the run.
std::optional<juce::int64> behindInANoteHeldBefore (const Performance& performance,
                                                    const std::vector<Allowance>& heldBefore, juce::int64 start)
{
    const auto& blocks = performance.blocks;
    for (size_t b = 0; b < blocks.size() && b < heldBefore.size(); ++b)
        if (blocks[b].start <= start && start < blocks[b].start + blocks[b].length)
            return heldBefore[b].late > 0.0 ? std::optional<juce::int64> (blocks[b].start + blocks[b].length)
                                            : std::nullopt;
    return std::nullopt;
}

// Qtractor stamps each beat with the frame of the first cycle that begins at or after it: its song, and the plug-in's,
// lies behind by up to that cycle, and stays behind where each later beat lies behind the song the plug-in ran on. In
// cycles of changing sizes that is up to the longest since its transport started. Where it starts or lands inside a
// beat after a tempo change, its frame at the tempo may place the song anywhere in that beat, and each later beat,
// stamped up to a cycle late, shows no song up to a cycle ahead of its own: until it starts or lands again, the song
// may lie ahead by up to that cycle too.
std::vector<Allowance> cyclesStampedLate (Family family, const Song& song, const std::vector<HostBlock>& blocks)
{
    std::vector<Allowance> allowances (blocks.size(), Allowance { 0.0, 0.0 });
    if (family != Family::qtractor)
        return allowances;

    auto longest = 0;
    auto unplaced = false;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto& block = blocks[b];
        longest = block.playing ? juce::jmax (longest, block.length) : 0;
        const auto cycle = (double) juce::jmax (longest, block.length);
        const auto lands = block.playing
            && (b == 0 || ! blocks[b - 1].playing
                || block.frame
                    != blocks[b - 1].frame + song.frameAt (block.start) - song.frameAt (blocks[b - 1].start));
        if (lands)
            unplaced = unplacedWithinItsBeatUntil (family, song, block.ppq, 0.0).has_value();
        unplaced = unplaced && block.playing;
        allowances[b] = { unplaced ? cycle : 0.0, cycle };
    }
    return allowances;
}

// A host that reports again where its last block began is taken for one that stood still or played that block again
// (also where it moved back onto that start): the steps that first block reached may sound, although the host never
// got there, and the song waits where it had got to until the host's reaches it, those steps not struck again. That
// first block got as far as its host's song, or as far as the tempo reported at its start takes it where no pace was
// shown yet; in a note held before as far ahead as that lets it, or, behind a tempo in a longer note, anywhere from
// its start short of the host's song. The host's song gets there along its map, later where it slows through a ramp
// down.
struct Hold
{
    Span mayHaveSounded, notStruckAgain;
    // A block that begins where the last began is stood through whole: where the host rolled on in it, the steps it
    // reached there are struck as the next block begins, each a sample after the one before.
    Span struckAtTheNextBlock { 0, 0 };
};

std::vector<Hold> holdsOf (Family family, const Song& song, const Performance& performance,
                           const std::vector<Allowance>& inANoteHeldBefore)
{
    auto map = songPlacesOf (family, song);
    const auto& blocks = performance.blocks;
    const auto framesOf = [&] (const HostBlock& block)
    { return song.frameAt (block.start + block.length) - song.frameAt (block.start); };
    const auto repeats = [&] (size_t b)
    { return b > 0 && blocks[b].playing && blocks[b - 1].playing && blocks[b].frame == blocks[b - 1].frame; };
    // A host that writes its position only where it changes writes none after a cycle of no frame, as at a speed below
    // 1 in a block of a sample, whether its transport stands or rolls: standing, it is taken to roll on through the
    // next block, which the plug-in plays as the first block of a hold.
    const auto takenForARun = [&] (size_t b)
    {
        const auto written =
            std::any_of (performance.positions.begin(), performance.positions.end(),
                         [&] (const WrittenPosition& w) { return w.sample == blocks[b].start; });
        return family == Family::jalv && repeats (b) && framesOf (blocks[b - 1]) == 0 && ! written;
    };

    std::vector<Hold> holds;
    for (size_t b = 1; b < blocks.size(); ++b)
    {
        if (! repeats (b) || (repeats (b - 1) && ! takenForARun (b - 1)))
            continue;

        // The first block ran as far as the host's song or, before the plug-in learnt a speed the host did not tell,
        // as far as its tempo alone; in a note held before, anywhere up to as far ahead as that lets it. The host
        // reaches where it got in the first block it runs through, not one it stands through: where that began where
        // the last began, the steps it reaches in it past where the first block got sound as the next block begins.
        const auto& first = blocks[b - 1];
        const auto reachedFrom = [&] (double early)
        {
            map.locate (first.ppq + ((double) first.length + early) * first.reportedBpm / (60.0 * song.rate));
            const auto gotTo =
                juce::jmax (map.getTimeInSamples(), first.frame + framesOf (first) + (juce::int64) std::ceil (early));
            auto end = song.length;
            Span late { 0, 0 };
            for (auto c = b; c < blocks.size(); ++c)
                if (blocks[c].frame <= gotTo && gotTo < blocks[c].frame + framesOf (blocks[c])
                    && ! (c + 1 < blocks.size() && repeats (c + 1)))
                {
                    end = blocks[c].start + (juce::int64) std::ceil ((double) (gotTo - blocks[c].frame) / song.speed);
                    if (repeats (c) && c + 1 < blocks.size())
                        late = { end, blocks[c + 1].start + noteDelay + reportSlack };
                    break;
                }
            return std::make_pair (end, late);
        };
        const auto [end, late] = reachedFrom (inANoteHeldBefore[b - 1].early);
        auto lateFromAny = late;
        for (const auto early : { 0.0, -inANoteHeldBefore[b - 1].late })
            if (const auto other = reachedFrom (early).second; other.to > other.from)
                lateFromAny = lateFromAny.to > lateFromAny.from
                    ? Span { juce::jmin (lateFromAny.from, other.from), juce::jmax (lateFromAny.to, other.to) }
                    : other;

        holds.push_back ({ { first.start, first.start + first.length + noteDelay + reportSlack },
                           { blocks[b].start, end + noteDelay + reportSlack },
                           lateFromAny });
    }
    return holds;
}

// A VST3 host tells no speed, and its frames' first moves short of the buffer at a speed below 1 are the moves of
// nudges back until three in a row show the speed: from the plug-in's first start until the buffer in which they do,
// the buffers play at the tempo the host says, and the sixteenths they played ahead of the host sound again where the
// host gets to them.
Span beforeASpeedBelowOneShows (Family family, const Song& song, const Performance& performance)
{
    const auto& blocks = performance.blocks;
    const auto first = std::find_if (blocks.begin(), blocks.end(), [] (const HostBlock& b) { return b.playing; });
    if (! (family == Family::vst3 || family == Family::vst3Ticks || family == Family::vst3Summed) || song.speed >= 1.0
        || first == blocks.end())
        return { 0, 0 };

    auto movesInARow = 0;
    for (auto b = first + 1; b != blocks.end(); ++b)
    {
        const auto& before = *std::prev (b);
        const auto ranOn = before.playing && b->playing && before.length > 0 && b->frame > before.frame
            && b->frame == before.frame + song.frameAt (b->start) - song.frameAt (before.start);
        movesInARow = ranOn ? movesInARow + 1 : 0;
        if (movesInARow == HostSpeed::movesThatShowASpeed)
            return { first->start, b->start + noteDelay + reportSlack };
    }
    return { first->start, song.length };
}

// JUCE's LV2 wrapper passes on only the last position of a buffer: a start or a relocation whose first buffer holds a
// tempo point the host writes starts at the point's beat at the buffer's start, and a step between the two is not
// heard.
std::vector<Span> landingsOntoATempoPoint (Family family, const Song& song, const Performance& performance)
{
    std::vector<juce::int64> points;
    auto transport = songPlacesOf (family, song);
    for (size_t i = 1; i < song.tempos.size(); ++i)
    {
        transport.locate (song.tempos[i].ppq);
        points.push_back (transport.getTimeInSamples());
    }

    std::vector<Span> spans;
    const auto& blocks = performance.blocks;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto lands = b == 0
            || blocks[b].frame
                != blocks[b - 1].frame + song.frameAt (blocks[b].start) - song.frameAt (blocks[b - 1].start);
        const auto frames = song.frameAt (blocks[b].start + blocks[b].length) - song.frameAt (blocks[b].start);
        const auto holdsAPoint =
            std::any_of (points.begin(), points.end(),
                         [&] (juce::int64 p) { return blocks[b].frame < p && p < blocks[b].frame + frames; });
        if (blocks[b].playing && lands && holdsAPoint)
            spans.push_back ({ blocks[b].start, blocks[b].start + blocks[b].length + noteDelay + reportSlack });
    }
    return spans;
}

// A host that reports a ramp at its first tempo may run its song on faster than the plug-in takes that tempo to allow.
// Where it has shown no pace yet, after a start, a landing or a tempo it reports anew, such a block's move is a jump as
// far as the plug-in can tell, and the block after has that one move alone to go by: the steps the song passes in the
// two need not sound.
std::vector<Span> runsPastTheFastestWithNoPaceShown (const Song& song, const Performance& performance)
{
    std::vector<Span> spans;
    const auto& blocks = performance.blocks;
    auto afterAJump = false;
    for (size_t b = 0; b < blocks.size(); ++b)
    {
        const auto& block = blocks[b];
        const auto anew = b == 0 || ! blocks[b - 1].playing || block.reportedBpm != blocks[b - 1].reportedBpm
            || block.frame != blocks[b - 1].frame + song.frameAt (block.start) - song.frameAt (blocks[b - 1].start);
        const auto fastest =
            HostPaceBounds::fastest * block.reportedBpm / (60.0 * song.rate) * song.speed * block.length;
        const auto runsPast = block.playing && block.beatsRun > fastest;
        if (runsPast && (anew || afterAJump))
            spans.push_back ({ block.start, block.start + block.length + noteDelay + reportSlack });
        afterAJump = runsPast && anew;
    }
    return spans;
}

// A host that gives no beat is played from beat 0 at each start of its transport, on the plug-in's own clock at each
// block's tempo: a relocation it makes while playing is not heard. Where the host loops, that clock wraps where it
// passes the loop's end, and lands on the loop's start.
std::vector<Due> onItsOwnClock (const Song& song, const Performance& performance)
{
    std::vector<Due> dues;
    const auto runOn = (juce::int64) (runOnSeconds * song.rate);
    auto clock = 0.0;
    auto playing = false;

    const auto loopMove =
        std::find_if (song.moves.begin(), song.moves.end(), [] (const Move& m) { return m.kind == Move::Kind::loop; });
    const auto loops = loopMove != song.moves.end();

    auto blocks = performance.blocks;
    if (! blocks.empty() && blocks.back().playing)
        blocks.push_back (
            { song.length, (int) runOn, 0, true, blocks.back().reportedBpm, 0.0, 0.0, blocks.back().bpmAtEnd });

    for (const auto& block : blocks)
    {
        if (! block.playing)
        {
            playing = false;
            continue;
        }

        const auto perSample = block.reportedBpm / (60.0 * song.rate);
        if (! playing)
        {
            clock = 0.0;
            dues.push_back ({ block.start + noteDelay, keyOf (0), false, false });
        }

        // The block's places are counted from its start, as the plug-in counts them, less the passes it wrapped.
        auto base = clock;
        for (int i = 1; i <= block.length; ++i)
        {
            const auto past = block.start + i + noteDelay >= song.length;
            const auto before = clock;
            clock = base + i * perSample;
            if (loops && before <= loopMove->endPpq && clock > loopMove->endPpq)
            {
                base -= loopMove->endPpq - loopMove->ppq;
                clock = base + i * perSample;
                const auto q = (juce::int64) std::floor (clock * SongGrid::stepsPerBeat);
                if (clock - (double) q / SongGrid::stepsPerBeat < perSample)
                    dues.push_back ({ block.start + i + noteDelay, keyOf (q), false, past });
                continue;
            }

            const auto from = (juce::int64) std::floor (before * SongGrid::stepsPerBeat);
            const auto to = (juce::int64) std::floor (clock * SongGrid::stepsPerBeat);
            for (auto q = from + 1; q <= to; ++q)
                dues.push_back ({ block.start + i + noteDelay, keyOf (q), false, past });
        }

        playing = true;
    }

    return dues;
}

// ---- The song's own map, sample by sample ----

struct Reached
{
    std::vector<Due> dues;
    std::vector<Span> free;
};

// A block plays on at the tempo its start reports: before the host stops or moves, it may strike the sixteenths the
// song would have reached after, as far ahead as a block's allowance reaches.
void wouldHaveReached (const Song& song, ScriptedTransport transport, juce::int64 from, juce::int64 samples,
                       juce::int64 shift, std::vector<Due>& dues)
{
    for (auto s = from; s < from + samples; ++s)
    {
        const auto before = transport.getPpq();
        transport.advance ((int) (song.frameAt (s + 1) - song.frameAt (s)));
        for (auto q = (juce::int64) std::floor (before * SongGrid::stepsPerBeat) + 1;
             (double) q <= transport.getPpq() * SongGrid::stepsPerBeat; ++q)
            dues.push_back ({ s + noteDelay, keyOf (q + shift), true, s + noteDelay >= song.length, from + noteDelay });
    }
}

// Every sixteenth the host's song reaches: each one it passes while it runs on, the one it lands on within a sample
// where it lands (a start, a jump, a loop's wrap), none where it stands. Its landings and its loop lie on the samples
// the family's host puts them on: one sample either way decides whether a start on the loop's end wraps at once.
// runAhead: the samples past a stop or a move for which the song may have been struck ahead.
Reached reachedBy (Family family, const Song& song, const Performance& performance, juce::int64 runAhead,
                   const std::vector<Allowance>& heldBefore)
{
    Reached reached;
    auto transport = transportOf (family, song);
    auto move = song.moves.begin();
    const auto end = song.length + (juce::int64) (runOnSeconds * song.rate);

    auto wasPlaying = false, wrapped = false;
    auto last = 0.0;
    juce::int64 shift = 0;
    // Where a span a stated limit leaves free ends: where the song reaches a beat, or where the LV2 reads the host
    // again only at a buffer's start, at the first buffer that starts once it has. The notes the plug-in strikes there
    // on its own clock may fall on until that clock gets to the beat, where it runs behind the song.
    struct FreeUntil
    {
        double ppq;
        bool toABufferStart;
        std::optional<juce::int64> sample, clockGetsThere = std::nullopt;
    };
    std::optional<FreeUntil> freeUntil;
    std::optional<size_t> lastStep, lastBeat;
    auto startedBefore = false;

    // The notes the plug-in may hold: at its first start the quarter; where the song starts, lands or runs into a
    // stretch, those and the stretch's until a beat shows that one, and from there that one alone.
    std::vector<double> notesShown { 1.0 };
    struct Showing
    {
        double note, at, beat;
        std::optional<juce::int64> written = std::nullopt;
    };
    std::optional<Showing> showing;
    auto enteredTempo = 0.0;
    auto longestBuffer = 0;
    for (const auto& block : performance.blocks)
        longestBuffer = juce::jmax (longestBuffer, block.length);

    // Enters the stretch a place lies in; where its note may not be the one the plug-in holds, says until where.
    const auto enter = [&] (double ppq, double beatsOfASample, bool lands)
    {
        const auto tempo = tempoAt (song, ppq);
        enteredTempo = tempo.ppq;
        const auto notShown =
            inANoteNotShownUntil (family, song, ppq, beatsOfASample, lands, notesShown, longestBuffer);
        notesShown.push_back (tempo.note);
        showing = notShown.has_value()
            ? std::optional<Showing> (Showing { tempo.note, notShown->until, notShown->showingBeat })
            : std::nullopt;
        return notShown.has_value() ? std::optional<double> (notShown->until) : std::nullopt;
    };

    // Past the last block's start, the next would start where the run ends.
    const auto nextBlockStart = [&] (juce::int64 sample)
    {
        const auto& blocks = performance.blocks;
        const auto next = std::lower_bound (blocks.begin(), blocks.end(), sample,
                                            [] (const HostBlock& b, juce::int64 s) { return b.start < s; });
        return next != blocks.end() ? next->start
            : blocks.empty()        ? sample
                                    : blocks.back().start + blocks.back().length;
    };

    // The quarter notes a sample at the tempo the host reported with the block that holds a sample.
    const auto reportedBeatsOfASample = [&] (juce::int64 sample)
    {
        const auto& blocks = performance.blocks;
        const auto after = std::upper_bound (blocks.begin(), blocks.end(), sample,
                                             [] (juce::int64 s, const HostBlock& b) { return s < b.start; });
        return after == blocks.begin() ? 0.0 : std::prev (after)->reportedBpm / (60.0 * song.rate) * song.speed;
    };

    // The position the host wrote with the block that starts at a sample, if it wrote one.
    const auto writtenAt = [&] (juce::int64 sample) -> const juce::AudioPlayHead::PositionInfo*
    {
        const auto& positions = performance.positions;
        const auto at = std::lower_bound (positions.begin(), positions.end(), sample,
                                          [] (const WrittenPosition& w, juce::int64 x) { return w.sample < x; });
        return at != positions.end() && at->sample == sample ? &at->info : nullptr;
    };

    // An LV2 host whose frames move forward by less than the block they begin may have stamped its position inside
    // that block: the plug-in counts where such a move lands through the bars since its last position, as it would
    // count a tempo point's.
    const auto movesForwardWithinItsBlock = [&] (juce::int64 sample)
    {
        const auto& blocks = performance.blocks;
        const auto b = (size_t) (std::lower_bound (blocks.begin(), blocks.end(), sample,
                                                   [] (const HostBlock& x, juce::int64 y) { return x.start < y; })
                                 - blocks.begin());
        if (b == 0 || b >= blocks.size() || blocks[b].start != sample || ! blocks[b - 1].playing)
            return false;
        const auto framesOf = [&] (const HostBlock& x)
        { return song.frameAt (x.start + x.length) - song.frameAt (x.start); };
        const auto into = blocks[b].frame - blocks[b - 1].frame - framesOf (blocks[b - 1]);
        return into > 0 && into < framesOf (blocks[b]);
    };

    // A note-on due at or past the run's end, as one a step just before it calls for, is never heard in the run.
    const auto strike = [&] (juce::int64 q, juce::int64 sample)
    {
        lastStep = reached.dues.size();
        if (q % SongGrid::stepsPerBeat == 0)
            lastBeat = lastStep;
        reached.dues.push_back (
            { sample + noteDelay, keyOf (q + shift), freeUntil.has_value(), sample + noteDelay >= song.length });
    };

    for (juce::int64 s = 0; s < end; ++s)
    {
        auto lands = wrapped, offTheGrid = false;
        for (; move != song.moves.end() && move->sample <= s; ++move)
        {
            const auto jumps = move->kind == Move::Kind::locate || move->kind == Move::Kind::nudge;
            if (wasPlaying && transport.isPlaying() && (jumps || move->kind == Move::Kind::stop) && lastStep.has_value()
                && movesBeforeTheReport (reached.dues[*lastStep], s))
            {
                reached.dues[*lastStep].free = true;
                offTheGrid = offTheGrid || (jumps && lastStep == lastBeat);
            }
            if (wasPlaying && transport.isPlaying() && move->kind != Move::Kind::loop && move->kind != Move::Kind::stand
                && move->kind != Move::Kind::rollOn && move->kind != Move::Kind::play)
                wouldHaveReached (song, transport, s, runAhead + reportSlack, shift, reached.dues);
            apply (*move, transport);
            lands = lands || move->kind == Move::Kind::locate || move->kind == Move::Kind::nudge
                || move->kind == Move::Kind::playFrom;
        }

        const auto frames = song.frameAt (s + 1) - song.frameAt (s);

        if (! transport.isPlaying())
        {
            wasPlaying = false;
            freeUntil.reset();
        }
        else
        {
            const auto ppq = transport.getPpq();
            const auto beatsOfASample = transport.beatsOver (1) * song.speed;

            if (freeUntil.has_value() && freeUntil->toABufferStart && ! freeUntil->sample.has_value()
                && ppq >= freeUntil->ppq)
                freeUntil->sample = nextBlockStart (s);

            if (freeUntil.has_value()
                && (lands || (ppq >= freeUntil->ppq && (! freeUntil->sample.has_value() || s >= *freeUntil->sample))))
            {
                const auto clock = lands ? s : juce::jmax (s, freeUntil->clockGetsThere.value_or (s));
                reached.free.back().to = clock + noteDelay + reportSlack;
                freeUntil.reset();
            }

            if (! wasPlaying || lands)
            {
                if (! (wasPlaying && movesForwardWithinItsBlock (s)))
                    shift = barsOfTheCurrentMeter (family, song.meters, ppq, beatsOfASample, writtenAt (s));
                // A reading that may be a quarter note off outlasts a start inside a step.
                if (const auto until = readsTwoWaysUntil (family, song, ppq))
                {
                    freeUntil = FreeUntil { *until, true, std::nullopt };
                    reached.free.push_back ({ s, end });
                }
                else
                {
                    const auto placed = ppq + (double) shift / SongGrid::stepsPerBeat;
                    const auto offItsStep = (! wasPlaying && startsInsideAStep (placed, beatsOfASample)) || offTheGrid;
                    const auto stepEnd = ppq + std::floor (placed) + 1.0 - placed;
                    // Qtractor's map puts a landing within a sample short of a beat, as of a tempo point on a bar
                    // line, on it: it lies in that beat's bar and tempo.
                    const auto landed = family == Family::qtractor
                        ? juce::jmax (ppq, qtractorsBeatAt (song, ppq, beatsOfASample))
                        : ppq;
                    // Where several hold, the latest end: Qtractor's next beat, the beat by which its pace shows the
                    // note, or the bar's first beat that places a landing in its bar, may come before the chainer's
                    // next step.
                    auto next = unplacedWithinItsBeatUntil (family, song, landed, beatsOfASample);
                    if (const auto shown = enter (landed, beatsOfASample, true))
                        next = juce::jmax (next.value_or (*shown), *shown);
                    if (const auto bar =
                            unplacedInItsBarUntil (family, song, performance, transport, s, ppq, beatsOfASample))
                        freeUntil =
                            FreeUntil { juce::jmax (offItsStep ? stepEnd : ppq, next.value_or (ppq)), true, *bar };
                    else if (next.has_value())
                        freeUntil = FreeUntil { offItsStep ? juce::jmax (*next, stepEnd) : *next, true, std::nullopt };
                    else if (offItsStep)
                    {
                        auto clock = startedBefore ? std::nullopt
                                                   : atTheTempoAlone (family, song, performance, s, stepEnd - ppq);
                        if (const auto behind = behindInANoteHeldBefore (performance, heldBefore, s))
                            clock = juce::jmax (clock.value_or (*behind), *behind);
                        freeUntil = FreeUntil { stepEnd, false, std::nullopt, clock };
                    }
                    if (freeUntil.has_value())
                        reached.free.push_back ({ s, end });
                }

                // A host that rounds its beat may put a landing just past a step onto it, and the song's pace at a
                // landing is unknown to the plug-in, up to the fastest its reported tempo allows: a step within a
                // sample of the song's pace before a start, or before a landing where that pace is no faster, sounds,
                // and one within a sample of either, or within the host's resolution, may sound.
                const auto q = (juce::int64) std::floor (ppq * SongGrid::stepsPerBeat);
                const auto past = ppq - (double) q / SongGrid::stepsPerBeat;
                const auto fastestLanding = HostPaceBounds::fastest * reportedBeatsOfASample (s);
                if (past < beatsOfASample && (! wasPlaying || past < fastestLanding))
                    strike (q, s);
                else if (past <= resolutionInQuarters (family) || past < juce::jmax (beatsOfASample, fastestLanding))
                    reached.dues.push_back ({ s + noteDelay, keyOf (q + shift), true, s + noteDelay >= song.length });
            }
            else
            {
                if (showing.has_value() && ! showing->written.has_value() && ppq >= showing->beat)
                    showing->written = nextBlockStart (s);
                if (showing.has_value() && ppq >= showing->at && showing->written.has_value() && s >= *showing->written)
                {
                    notesShown = { showing->note };
                    showing.reset();
                }
                if (tempoAt (song, ppq).ppq != enteredTempo)
                    if (const auto shown = enter (ppq, beatsOfASample, false))
                    {
                        if (! freeUntil.has_value())
                            reached.free.push_back ({ s, end });
                        freeUntil = FreeUntil { juce::jmax (*shown, freeUntil.has_value() ? freeUntil->ppq : *shown),
                                                true, std::nullopt };
                    }

                for (auto q = (juce::int64) std::floor (last * SongGrid::stepsPerBeat) + 1;
                     (double) q <= ppq * SongGrid::stepsPerBeat; ++q)
                    strike (q, s);
            }

            wasPlaying = startedBefore = true;
            last = ppq;
        }

        const auto before = transport.getTimeInSamples();
        transport.advance ((int) frames);
        wrapped = transport.isPlaying() && transport.getTimeInSamples() != before
            && transport.getTimeInSamples() != before + frames;

        // An LV2 host tells no loop: a block that runs ahead of the song may strike the steps past the loop's end,
        // the one on the end among them, which the song would have reached where the host wrapped, at the pace it had
        // there, not at the loop start's.
        if (wrapped && (family == Family::lv2EveryCycle || family == Family::jalv || family == Family::ardour))
            if (const auto loop = std::find_if (song.moves.begin(), song.moves.end(),
                                                [] (const Move& m) { return m.kind == Move::Kind::loop; });
                loop != song.moves.end())
            {
                auto unlooped = transport;
                unlooped.setLooping (false);
                unlooped.locate (loop->endPpq);
                const auto endSample = unlooped.getTimeInSamples();
                unlooped.locate (loop->ppq);
                unlooped.advance ((int) (endSample - 1 - unlooped.getTimeInSamples()));
                wouldHaveReached (song, unlooped, s + 1, runAhead + reportSlack, shift, reached.dues);
            }
    }

    return reached;
}

// ---- The judge ----

class Judge
{
public:
    Judge (Family f, const Song& s, const Performance& p)
        : family (f)
        , song (s)
        , performance (p)
        , inANoteHeldBefore (buffersInANoteHeldBefore (f, s, p.blocks))
    {
        auto map = songPlacesOf (family, song);
        for (const auto& block : performance.blocks)
            allowances.push_back (block.playing ? blockTempo (block, song, map, resolutionInQuarters (family))
                                                : Allowance { 0.0, 1.0 });

        const auto stampedLate = cyclesStampedLate (family, song, performance.blocks);
        for (size_t b = 0; b < allowances.size(); ++b)
        {
            allowances[b].early += inANoteHeldBefore[b].early + stampedLate[b].early;
            allowances[b].late += inANoteHeldBefore[b].late + stampedLate[b].late;
        }

        for (size_t b = 0; b < allowances.size(); ++b)
        {
            mostEarly = juce::jmax (mostEarly, (juce::int64) std::ceil (allowances[b].early));
            mostLate = juce::jmax (mostLate, (juce::int64) std::ceil (allowances[b].late));
        }
    }

    Verdict verdict()
    {
        auto reached = family == Family::noBeat ? Reached { onItsOwnClock (song, performance), {} }
                                                : reachedBy (family, song, performance, mostEarly, inANoteHeldBefore);
        for (const auto& hold : holdsOf (family, song, performance, inANoteHeldBefore))
        {
            reached.free.push_back (hold.mayHaveSounded);
            leaveDuesFree (reached, hold.notStruckAgain);
            auto struck = hold.struckAtTheNextBlock;
            struck.to += std::max<juce::int64> (0, countDues (reached, struck) - 1);
            leaveFree (reached, struck);
        }
        reached.free.push_back (beforeASpeedBelowOneShows (family, song, performance));
        // A buffer that runs ahead in a note held before strikes every sixteenth it reaches, also those the song then
        // leaves unreached, moving or wrapping before it gets there.
        for (size_t b = 0; b < performance.blocks.size(); ++b)
            if (const auto& block = performance.blocks[b]; inANoteHeldBefore[b].early > 0.0)
                reached.free.push_back ({ block.start, block.start + block.length + noteDelay + reportSlack });
        if (family == Family::lv2EveryCycle || family == Family::jalv || family == Family::ardour)
            for (const auto& span : landingsOntoATempoPoint (family, song, performance))
                leaveFree (reached, span);
        for (const auto& span : runsPastTheFastestWithNoPaceShown (song, performance))
            leaveFree (reached, span);
        leaveFreeWhatFallsPastAMove (reached.dues);
        const auto& notes = performance.noteOns;
        std::vector<bool> used (notes.size(), false);
        Verdict verdict;

        // A sixteenth that need not sound takes only a note none of those that must sound is struck for.
        const auto mustSound = [this] (const Due& due)
        { return ! due.free && ! due.pastTheEnd && ! mayFallPastTheEnd (due); };
        for (const auto firstThoseThatMust : { true, false })
            for (const auto& due : reached.dues)
            {
                if (mustSound (due) != firstThoseThatMust)
                    continue;

                const auto match = findNote (used, due, reached.free);
                if (match.has_value())
                    used[*match] = true;
                else if (firstThoseThatMust)
                    verdict.faults.push_back ({ Fault::Kind::lost, due.sample, due.key, 0.0 });

                verdict.notes += due.counts() ? 1u : 0u;
            }

        for (size_t i = 0; i < notes.size(); ++i)
        {
            if (used[i] || isFree (reached.free, notes[i].sample))
                continue;

            const auto key = notes[i].message.getNoteNumber();
            const auto sample = notes[i].sample;
            std::optional<double> nearest;
            auto withinAllowance = false;
            std::vector<bool> onlyThis (notes.size(), true);
            onlyThis[i] = false;

            for (const auto& due : reached.dues)
                if (due.key == key)
                {
                    const auto near =
                        sample >= due.sample - reportSlack - mostEarly && sample <= due.sample + reportSlack + mostLate;
                    withinAllowance = withinAllowance || (near && findNote (onlyThis, due, reached.free).has_value());
                    if (! nearest.has_value() || std::abs ((double) (sample - due.sample)) < std::abs (*nearest))
                        nearest = (double) (sample - due.sample);
                }

            verdict.faults.push_back (
                { withinAllowance ? Fault::Kind::twice : Fault::Kind::off, sample, key, nearest.value_or (0.0) });
        }

        std::sort (verdict.faults.begin(), verdict.faults.end(),
                   [] (const Fault& a, const Fault& b) { return a.sample < b.sample; });
        return verdict;
    }

private:
    static void leaveDuesFree (Reached& reached, const Span& span)
    {
        for (auto& due : reached.dues)
            due.free = due.free || (span.from <= due.sample && due.sample < span.to);
    }

    static juce::int64 countDues (const Reached& reached, const Span& span)
    {
        return std::count_if (reached.dues.begin(), reached.dues.end(),
                              [&] (const Due& due) { return span.from <= due.sample && due.sample < span.to; });
    }

    static void leaveFree (Reached& reached, const Span& span)
    {
        reached.free.push_back (span);
        leaveDuesFree (reached, span);
    }

    // A sixteenth due within the host's resolution before the host moves, or that its block may strike as late as the
    // move, may be heard past the move, where the song no longer holds it.
    void leaveFreeWhatFallsPastAMove (std::vector<Due>& dues) const
    {
        auto moves = wrapsQtractorTellsNot();
        for (const auto& move : song.moves)
            if (move.kind != Move::Kind::loop)
                moves.push_back (move.sample);

        for (auto& due : dues)
        {
            const auto b = blockOf (due.sample - noteDelay);
            const auto resolution =
                resolutionInQuarters (family) * 60.0 * song.rate / performance.blocks[b].reportedBpm;
            const auto late = juce::jmax (resolution, allowances[b].late);
            for (const auto sample : moves)
                if (due.sample < sample && (double) (sample - due.sample) <= late + reportSlack)
                    due.free = true;
        }
    }

    // Qtractor tells a plug-in nothing of its loop: a wrap reaches it as a move back, which a song behind Qtractor's
    // stamped beats meets short of the loop end. The samples at which its frames went back with no move of the song.
    std::vector<juce::int64> wrapsQtractorTellsNot() const
    {
        std::vector<juce::int64> wraps;
        if (family != Family::qtractor)
            return wraps;

        const auto& blocks = performance.blocks;
        for (size_t b = 1; b < blocks.size(); ++b)
        {
            const auto ranOnTo =
                blocks[b - 1].frame + song.frameAt (blocks[b].start) - song.frameAt (blocks[b - 1].start);
            const auto moved =
                std::any_of (song.moves.begin(), song.moves.end(),
                             [&] (const Move& m) { return m.kind != Move::Kind::loop && m.sample == blocks[b].start; });
            if (blocks[b].playing && blocks[b - 1].playing && blocks[b].frame < ranOnTo && ! moved)
                wraps.push_back (blocks[b].start);
        }
        return wraps;
    }

    // A sixteenth that its block may strike as late as the run's end or later may sound only past it.
    bool mayFallPastTheEnd (const Due& due) const
    {
        return (double) (due.sample + reportSlack) + allowances[blockOf (due.sample - noteDelay)].late
            >= (double) song.length;
    }

    // The block that struck a note: a note sounds a sample after its step, so one on a block's first sample was
    // struck on the last sample of the block before.
    size_t struckIn (juce::int64 noteSample) const { return blockOf (noteSample - 1); }

    size_t blockOf (juce::int64 sample) const
    {
        const auto& blocks = performance.blocks;
        const auto after = std::upper_bound (blocks.begin(), blocks.end(), sample,
                                             [] (juce::int64 s, const HostBlock& b) { return s < b.start; });
        return after == blocks.begin() ? 0 : (size_t) (after - blocks.begin()) - 1;
    }

    // A note due in a block may lie late by what that block allows, and early by the most any block from the one it
    // was struck in allows: a song that ran ahead in an earlier block may have struck it there.
    std::optional<size_t> findNote (const std::vector<bool>& used, const Due& due, const std::vector<Span>& free) const
    {
        const auto& notes = performance.noteOns;
        const auto dueBlock = blockOf (due.sample - noteDelay);
        const auto late = allowances[dueBlock].late;

        // Of the notes that may be this sixteenth's, the nearest to its place; where the block that struck it struck
        // its key before, as one that runs ahead by more than the keys' round does, the first of that block's, since
        // a block strikes a key's sixteenths in their order. A note in a span a stated limit leaves free, as one a
        // start inside a chainer step strikes on another step's key, need be no sixteenth's: it comes first only where
        // the block struck none other.
        std::optional<size_t> nearest;
        std::vector<size_t> candidates;
        auto it = std::lower_bound (notes.begin(), notes.end(), due.sample - reportSlack - mostEarly,
                                    [] (const TimedMidi& e, juce::int64 s) { return e.sample < s; });
        for (; it != notes.end() && (double) it->sample <= (double) (due.sample + reportSlack) + late; ++it)
        {
            const auto i = (size_t) (it - notes.begin());
            if (used[i] || it->message.getNoteNumber() != due.key || it->sample >= due.struckBefore)
                continue;

            auto early = 0.0;
            for (auto b = blockOf (std::min (it->sample, due.sample) - noteDelay); b <= dueBlock; ++b)
                early = juce::jmax (early, allowances[b].early);
            if ((double) it->sample < (double) (due.sample - reportSlack) - early)
                continue;
            candidates.push_back (i);
            const auto off = std::abs (it->sample - due.sample);
            if (! nearest.has_value() || off < std::abs (notes[*nearest].sample - due.sample))
                nearest = i;
        }
        if (! nearest.has_value())
            return std::nullopt;
        const auto block = struckIn (notes[*nearest].sample);
        std::optional<size_t> first;
        for (const auto i : candidates)
            if (struckIn (notes[i].sample) == block
                && (! first.has_value() || (isFree (free, notes[*first].sample) && ! isFree (free, notes[i].sample))))
                first = i;
        return first;
    }

    static bool isFree (const std::vector<Span>& spans, juce::int64 sample)
    {
        return std::any_of (spans.begin(), spans.end(),
                            [sample] (const Span& s) { return s.from <= sample && sample < s.to; });
    }

    const Family family;
    const Song& song;
    const Performance& performance;
    const std::vector<Allowance> inANoteHeldBefore;
    std::vector<Allowance> allowances;
    juce::int64 mostEarly = 0, mostLate = 0;
};
} // namespace

const char* nameOf (Fault::Kind kind) noexcept
{
    switch (kind)
    {
        case Fault::Kind::lost: return "lost";
        case Fault::Kind::twice: return "twice";
        case Fault::Kind::off: return "off";
    }
    return "?";
}

std::string Verdict::describe (size_t most) const
{
    std::ostringstream out;
    out << faults.size() << " faults in " << notes << " notes";
    for (size_t i = 0; i < std::min (most, faults.size()); ++i)
        out << "; " << nameOf (faults[i].kind) << " key " << faults[i].key << " at " << faults[i].sample
            << (faults[i].by != 0.0 ? " (" + std::to_string ((long long) faults[i].by) + ")" : std::string());
    return out.str();
}

Verdict judge (Family family, const Song& song, const Performance& performance)
{
    return Judge (family, song, performance).verdict();
}
} // namespace SongSweep
