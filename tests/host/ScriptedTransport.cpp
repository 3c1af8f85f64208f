#include "ScriptedTransport.h"

#include <limits>

namespace
{
constexpr int beatsPerBar = 4;
constexpr double unbounded = std::numeric_limits<double>::infinity();

// Where the song moved off the beat its last position gave, run on at its tempo, by more than this, the host
// says where it is.
constexpr double reportedDrift = 1.0e-6;

// The clock Ardour keeps its map's places in.
constexpr double ardourSuperclocksPerSecond = 282240000.0;
} // namespace

ScriptedTransport::ScriptedTransport (double rate, double initialBpm)
    : sampleRate (rate)
    , bpm (initialBpm)
{
    jassert (sampleRate > 0.0 && bpm > 0.0);
}

void ScriptedTransport::setTempoMap (std::vector<TempoPoint> points)
{
    jassert (! points.empty() && points.front().ppq == 0.0);
    tempoPoints = std::move (points);
    layOutTempoMap();
}

void ScriptedTransport::setRampShape (RampShape shape)
{
    rampShape = shape;
    if (! tempoPoints.empty())
        layOutTempoMap();
}

void ScriptedTransport::layOutTempoMap()
{
    segments.clear();
    auto sample = 0.0;

    for (size_t i = 0; i < tempoPoints.size(); ++i)
    {
        const auto& p = tempoPoints[i];
        const auto next = i + 1 < tempoPoints.size() ? &tempoPoints[i + 1] : nullptr;
        Segment segment { p.ppq,
                          sample,
                          p.bpm,
                          next != nullptr && p.rampsToNext ? next->bpm : p.bpm,
                          next != nullptr ? next->ppq - p.ppq : unbounded,
                          unbounded,
                          p.note };
        if (next != nullptr)
            segment.length = rampsLinearInBeats() || segment.endBpm == segment.bpm
                ? samplesAlong (segment, segment.beats)
                : segment.beats * 60.0 * sampleRate * 2.0 / (segment.bpm + segment.endBpm);
        segments.push_back (segment);
        sample += segment.length;
    }

    bpm = tempoPoints.front().bpm;
    summedValid = false;
}

double ScriptedTransport::beatsAlong (const Segment& segment, double since) const noexcept
{
    const auto a = segment.bpm, e = segment.endBpm, perMinute = 60.0 * sampleRate;
    if (since <= 0.0 || e == a)
        return since * a / perMinute;
    if (rampsLinearInBeats())
    {
        const auto slope = (e - a) / segment.beats;
        return a / slope * std::expm1 (slope * since / perMinute);
    }
    return (a * since + 0.5 * (e - a) * since * since / segment.length) / perMinute;
}

double ScriptedTransport::samplesAlong (const Segment& segment, double beats) const noexcept
{
    const auto a = segment.bpm, e = segment.endBpm, tempoBeats = beats * 60.0 * sampleRate;
    if (beats <= 0.0 || e == a)
        return tempoBeats / a;
    if (rampsLinearInBeats())
    {
        const auto slope = (e - a) / segment.beats;
        return tempoBeats / (slope * beats) * std::log1p (slope * beats / a);
    }
    // The trapezium's quadratic solved in the form that stays exact as the ramp flattens.
    return 2.0 * tempoBeats / (a + std::sqrt (a * a + 2.0 * (e - a) / segment.length * tempoBeats));
}

double ScriptedTransport::tempoAlong (const Segment& segment, double since) const noexcept
{
    const auto a = segment.bpm, e = segment.endBpm;
    if (since <= 0.0 || e == a)
        return a;
    if (rampsLinearInBeats())
        return a * std::exp ((e - a) / segment.beats * since / (60.0 * sampleRate));
    return a + (e - a) * since / segment.length;
}

void ScriptedTransport::setMeterMap (std::vector<MeterPoint> points)
{
    jassert (! points.empty() && points.front().ppq == 0.0);
    meters = std::move (points);
}

void ScriptedTransport::play() noexcept { playing = true; }
void ScriptedTransport::stop() noexcept { playing = false; }

void ScriptedTransport::setTempo (double newBpm) noexcept
{
    jassert (newBpm > 0.0);
    tempoAnchorPpq = getPpq();
    tempoAnchorSample = timeInSamples;
    bpm = newBpm;
    rampLength = 0;
    summedValid = false;
}

void ScriptedTransport::rampTempo (double newBpm, juce::int64 numSamples, RampReport report) noexcept
{
    jassert (newBpm > 0.0 && numSamples > 0);
    setTempo (getBpm());
    rampBpm = newBpm;
    rampLength = numSamples;
    rampReport = report;
}

void ScriptedTransport::locate (double ppq) noexcept
{
    timeInSamples = segments.empty() ? sampleAt (ppq) : onSample (exactSampleAt (ppq));
    summedValid = false;
}

void ScriptedTransport::locateBetweenSamples (double ppq) noexcept
{
    locate (ppq);
    tempoAnchorPpq = ppq;
    tempoAnchorSample = timeInSamples;
}

void ScriptedTransport::setLoop (double startPpq, double endPpq) noexcept
{
    jassert (startPpq < endPpq);
    loopPoints = LoopPoints { startPpq, endPpq };
}

void ScriptedTransport::setLooping (bool shouldLoop) noexcept { looping = shouldLoop; }

void ScriptedTransport::playLoop (double startPpq, double endPpq) noexcept
{
    locate (startPpq);
    setLoop (startPpq, endPpq);
    setLooping (true);
    play();
}

void ScriptedTransport::beginBlock (int numSamples)
{
    if (! givesBeatInBar())
        return;

    const auto start = timeInSamples;
    const auto ppq = getPpq();
    const auto tempo = reportedTempo();
    blockReport.reset();

    const auto everyBlock = style == PositionStyle::ardour && playing;
    const auto changed = ! reported || playing != reportedPlaying
        || (playing && (start != guessedSample || writtenTempoAt (start) != writtenBpm));
    const auto drifted = playing && ! writesOncePerBlock && std::abs (ppq - guessedPpq) > reportedDrift;

    if (style == PositionStyle::qtractor)
    {
        // A beat that fell since the last block began, or a change, is written at this block's start; a beat whose
        // bar and beat within the bar read as the last one written is not.
        const auto report = qtractorAt (start);
        const auto readsAsWritten = qtractorWritten.hasValue() && qtractorWritten->getBarCount() == report.getBarCount()
            && qtractorWritten->getPpqPosition() == report.getPpqPosition();
        if (changed || (playing && sampleAt (qtractorBeatAt (start)) > lastBlockStart && ! readsAsWritten))
            blockReport = qtractorWritten = report;
    }
    else if (changed || everyBlock || drifted)
    {
        blockReport = barsAndBeatInBarAt (start, ppq, tempo);
    }

    if (playing && ! stalled && ! writesOncePerBlock && style != PositionStyle::qtractor)
    {
        for (const auto& segment : segments)
            if (const auto frame = onSample (segment.sample); start < frame && frame < start + numSamples
                && (style != PositionStyle::ardour || beatBefore (start, frame)))
            {
                blockReport = barsAndBeatInBarAt (frame, segment.ppq, segment.bpm);
                // Ardour writes the tempo of a point inside a cycle in quarter notes, not in the note it counts.
                if (style == PositionStyle::ardour)
                    blockReport->setBpm (segment.bpm);
            }
    }

    if (blockReport.hasValue())
    {
        reported = true;
        reportedPlaying = playing;
        const auto frame = *blockReport->getTimeInSamples();
        reportedBpm = reportedTempoAt (frame);
        writtenBpm = writtenTempoAt (frame);
        guessedPpq = ppqAt (frame) + (double) (start + numSamples - frame) * reportedBpm / (60.0 * sampleRate);
    }
    else
    {
        guessedPpq += numSamples * reportedBpm / (60.0 * sampleRate);
    }

    guessedSample = start + numSamples;
    lastBlockStart = start;
}

void ScriptedTransport::advance (int numSamples) noexcept
{
    if (! playing || stalled)
        return;

    auto end = timeInSamples + numSamples;
    const auto lastPpq = summedValid ? summedPpq : getPpq();
    summedPpq = lastPpq + beatsOver (numSamples);
    summedValid = true;

    if (looping && loopPoints.hasValue())
    {
        const auto loopStart = sampleAt (loopPoints->ppqStart);
        const auto loopEnd = sampleAt (loopPoints->ppqEnd);

        // A host plays on when it is already past the loop end; it wraps only when it crosses the end.
        const auto crosses =
            wrapsPastLoopEnd ? timeInSamples <= loopEnd && end > loopEnd : timeInSamples < loopEnd && end >= loopEnd;
        if (loopEnd > loopStart && crosses)
        {
            end = relocatesToLoopStart ? loopStart : loopStart + (end - loopEnd) % (loopEnd - loopStart);
            summedValid = false;
        }
    }

    timeInSamples = end;
}

juce::Optional<juce::AudioPlayHead::PositionInfo> ScriptedTransport::getPosition() const
{
    if (givesBeatInBar())
        return blockReport;

    const auto rounds = style == PositionStyle::rounded || style == PositionStyle::roundedWithoutSampleCount;
    const auto time = style == PositionStyle::roundedWithoutSampleCount ? 0 : timeInSamples;

    auto ppq = getPpq();
    if (rounds)
        ppq = std::round (ppq * 1920.0) / 1920.0;
    else if (style == PositionStyle::summed && summedValid)
        ppq = summedPpq;

    const auto bar = std::floor (ppq / beatsPerBar);

    PositionInfo info;
    if (style != PositionStyle::sampleOnly)
        info.setBpm (reportedTempo());
    info.setTimeSignature (TimeSignature { beatsPerBar, 4 });
    info.setTimeInSamples (time);
    info.setTimeInSeconds ((double) time / sampleRate);
    if (style != PositionStyle::noBeat && style != PositionStyle::sampleOnly)
    {
        if (style != PositionStyle::barsOnly)
        {
            info.setPpqPosition (ppq);
            info.setPpqPositionOfLastBarStart (bar * beatsPerBar);
        }
        info.setBarCount ((juce::int64) bar);
    }

    info.setLoopPoints (loopPoints);
    info.setIsPlaying (playing);
    info.setIsLooping (looping);
    return info;
}

ScriptedTransport::Bar ScriptedTransport::barOf (const std::vector<MeterPoint>& meters, double ppq) noexcept
{
    juce::int64 index = 0;

    for (size_t i = 0;; ++i)
    {
        const auto& meter = meters[i];
        const auto length = meter.numerator * 4.0 / meter.denominator;

        if (i + 1 == meters.size() || ppq < meters[i + 1].ppq)
        {
            const auto bars = std::floor ((ppq - meter.ppq) / length + 1.0e-9);
            return { index + (juce::int64) bars, juce::jmax (0.0, ppq - meter.ppq - bars * length), meter };
        }

        index += (juce::int64) std::llround ((meters[i + 1].ppq - meter.ppq) / length);
    }
}

bool ScriptedTransport::beatBefore (juce::int64 start, juce::int64 frame) const noexcept
{
    const auto from = ppqAt (start);
    const auto meter = barAt (from).meter;
    const auto perBeat = 4.0 / meter.denominator;
    return sampleAt (meter.ppq + std::ceil ((from - meter.ppq) / perBeat - 1.0e-9) * perBeat) < frame;
}

std::pair<juce::int64, double> ScriptedTransport::ardourBarAt (double ppq) const noexcept
{
    const auto bar = barAt (ppq);
    const auto perBeat = 4.0 / bar.meter.denominator;
    const auto barLength = bar.meter.numerator * perBeat;

    // The quarter notes from the meter's start in whole ticks, the nearest one to the song.
    const auto sinceMeter = std::round ((ppq - bar.meter.ppq) * 1920.0) / 1920.0;
    const auto firstBar = bar.index - (juce::int64) std::floor ((ppq - bar.meter.ppq) / barLength + 1.0e-9);

    // The beat index, rounded to the nearest beat where the beat is longer than a quarter, and the quarter notes past
    // the beat's start, or past a whole quarter.
    const auto beats = (juce::int64) std::floor (sinceMeter / perBeat + (perBeat > 1.0 ? 0.5 : 1.0e-9));
    const auto quarters =
        perBeat > 1.0 ? sinceMeter - std::floor (sinceMeter + 1.0e-9) : sinceMeter - (double) beats * perBeat;
    return { firstBar + beats / bar.meter.numerator,
             (double) (beats % bar.meter.numerator) + juce::jmax (0.0, quarters) };
}

double ScriptedTransport::reportedTempoAt (juce::int64 sample) const noexcept
{
    if ((style != PositionStyle::ardour && style != PositionStyle::qtractor) || segments.empty())
        return reportedTempo();

    // Qtractor's tempo points lie on bar lines, which its map puts on whole frames, as it does each beat.
    const auto& segment = *segmentAt (style == PositionStyle::qtractor ? (double) sample + 0.5 : (double) sample);
    return segment.bpm / segment.note;
}

double ScriptedTransport::writtenTempoAt (juce::int64 sample) const noexcept
{
    const auto tempo = reportedTempoAt (sample);
    if (style != PositionStyle::barsAndBeatInBar && style != PositionStyle::barsAndTicksInBar)
        return tempo;
    return tempo * barAt (ppqAt (sample)).meter.denominator / 4.0;
}

double ScriptedTransport::reportedTempoAtBeat (double ppq) const noexcept
{
    if (style != PositionStyle::ardour || segments.empty())
        return reportedTempo();

    auto found = &segments.front();
    for (const auto& segment : segments)
        if (segment.ppq <= ppq)
            found = &segment;
    return found->bpm / found->note;
}

juce::AudioPlayHead::PositionInfo ScriptedTransport::barsAndBeatInBarAt (juce::int64 frame, double ppq,
                                                                         double reportedBpmThere) const
{
    auto bar = barAt (ppq);
    const auto perBeat = 4.0 / bar.meter.denominator;
    const auto barLength = bar.meter.numerator * perBeat;

    if (style == PositionStyle::ardour)
    {
        const auto [index, barBeat] = ardourBarAt (ppq);
        bar.index = index;
        bar.intoBar = barBeat * perBeat;
    }
    else if (style == PositionStyle::barsAndTicksInBar)
    {
        // Rounded to the nearest tick of the meter's beat; a tick rounded up to the bar's end is the next bar's start.
        const auto quartersPerTick = perBeat / 1920.0;
        bar.intoBar = std::round (bar.intoBar / quartersPerTick) * quartersPerTick;
        if (bar.intoBar >= barLength - 0.5 * quartersPerTick)
        {
            bar.intoBar = 0.0;
            ++bar.index;
        }
    }

    // The wrapper makes a beat of the bar count and the beat within the bar in bars of the current meter.
    const auto barStart = (double) bar.index * barLength;

    PositionInfo info;
    // In the LV2 time vocabulary the tempo counts the meter's note.
    info.setBpm (style == PositionStyle::ardour ? reportedTempoAtBeat (ppq)
                                                : reportedBpmThere * bar.meter.denominator / 4.0);
    info.setTimeSignature (TimeSignature { bar.meter.numerator, bar.meter.denominator });
    info.setTimeInSamples (frame);
    info.setTimeInSeconds ((double) frame / sampleRate);
    info.setIsPlaying (playing);
    info.setBarCount (bar.index);
    info.setPpqPositionOfLastBarStart (barStart);
    info.setPpqPosition (barStart + bar.intoBar);
    return info;
}

double ScriptedTransport::qtractorBeatAt (juce::int64 frame) const noexcept
{
    // Qtractor's map puts each beat on a whole frame: a frame less than half a sample short of a beat's place is on it.
    const auto ppq = ppqAt (frame);
    const auto bar = barAt (ppq);
    const auto perBeat = 4.0 / bar.meter.denominator;
    const auto beat = ppq - bar.intoBar + std::floor (bar.intoBar / perBeat + 1.0e-9) * perBeat;
    return sampleAt (beat + perBeat) <= frame ? beat + perBeat : beat;
}

juce::AudioPlayHead::PositionInfo ScriptedTransport::qtractorAt (juce::int64 frame) const
{
    const auto ppq = qtractorBeatAt (frame);
    const auto bar = barAt (ppq);
    const auto perBeat = 4.0 / bar.meter.denominator;

    // Qtractor counts its beats from the song's start, each in the note of its meter there. After a meter change it
    // takes the beats before a bar for the bar count times the current meter's beats where that many have passed,
    // and for none where they have not; a beat it then counts beyond the bar it writes as 2^32, with as many beats
    // below none before the bar.
    auto beats = std::floor ((ppq - bar.meter.ppq) / perBeat + 1.0e-9);
    for (size_t i = 0; i + 1 < meters.size() && meters[i + 1].ppq <= bar.meter.ppq; ++i)
        beats += std::round ((meters[i + 1].ppq - meters[i].ppq) * meters[i].denominator / 4.0);

    auto beatsBefore = (double) (bar.index * bar.meter.numerator);
    auto beat = beats - beatsBefore + 1.0;
    if (beatsBefore > beats)
    {
        beatsBefore = 0.0;
        beat = beats + 1.0;
        if (beat > bar.meter.numerator)
        {
            beat = 0x1.0p32;
            beatsBefore = -0x1.0p32;
        }
    }

    PositionInfo info;
    // Qtractor writes its tempo as the LV2 float time:beatsPerMinute.
    info.setBpm ((double) (float) reportedTempoAt (frame));
    info.setTimeSignature (TimeSignature { bar.meter.numerator, bar.meter.denominator });
    info.setTimeInSamples (frame);
    info.setTimeInSeconds ((double) frame / sampleRate);
    info.setIsPlaying (playing);
    info.setBarCount (bar.index);
    info.setPpqPositionOfLastBarStart ((beat - beatsBefore) * perBeat);
    info.setPpqPosition (beat * perBeat);
    return info;
}

const ScriptedTransport::Segment* ScriptedTransport::segmentAt (double sample) const noexcept
{
    auto found = &segments.front();
    for (const auto& segment : segments)
        if (segment.sample <= sample)
            found = &segment;
    return found;
}

double ScriptedTransport::beatsOver (juce::int64 numSamples) const noexcept
{
    if (! segments.empty())
        return ppqAt (timeInSamples + numSamples) - ppqAt (timeInSamples);

    if (rampLength > 0 && timeInSamples < tempoAnchorSample + rampLength
        && timeInSamples + numSamples > tempoAnchorSample)
        return ppqAt (timeInSamples + numSamples) - ppqAt (timeInSamples);

    return (double) numSamples * getBpm() / (60.0 * sampleRate);
}

double ScriptedTransport::ppqAt (juce::int64 sample) const noexcept
{
    if (! segments.empty())
    {
        const auto& segment = *segmentAt ((double) sample);
        return segment.ppq + beatsAlong (segment, (double) sample - segment.sample);
    }

    const auto since = (double) (sample - tempoAnchorSample);
    if (rampLength == 0 || since <= 0.0)
        return tempoAnchorPpq + since * bpm / (60.0 * sampleRate);

    // The beats are the tempo's integral: a trapezium along the ramp, a rectangle after it.
    const auto length = (double) rampLength;
    const auto ramped = since < length ? since * (bpm + 0.5 * (rampBpm - bpm) * since / length)
                                       : 0.5 * (bpm + rampBpm) * length + rampBpm * (since - length);
    return tempoAnchorPpq + ramped / (60.0 * sampleRate);
}

juce::int64 ScriptedTransport::onSample (double exactSample) const noexcept
{
    // Ardour keeps its map's places in superclocks and floors them to samples; a place a superclock short of a sample
    // is taken for the double's error.
    if (style == PositionStyle::ardour)
        return (juce::int64) std::floor (exactSample + sampleRate / ardourSuperclocksPerSecond);
    return (juce::int64) std::llround (exactSample);
}

double ScriptedTransport::exactSampleAt (double ppq) const noexcept
{
    auto segment = &segments.front();
    for (const auto& s : segments)
        if (s.ppq <= ppq)
            segment = &s;
    return segment->sample + samplesAlong (*segment, ppq - segment->ppq);
}

juce::int64 ScriptedTransport::sampleAt (double ppq) const noexcept
{
    if (! segments.empty())
        return (juce::int64) std::llround (exactSampleAt (ppq));

    const auto beats = ppq - tempoAnchorPpq;
    if (rampLength == 0 || beats <= 0.0)
        return tempoAnchorSample + (juce::int64) std::llround (beats * 60.0 * sampleRate / bpm);

    // Along the ramp, the trapezium's quadratic solved in the form that stays exact as the ramp flattens.
    const auto length = (double) rampLength;
    const auto tempoBeats = beats * 60.0 * sampleRate;
    const auto rampBeats = 0.5 * (bpm + rampBpm) * length;
    const auto since = tempoBeats < rampBeats
        ? 2.0 * tempoBeats / (bpm + std::sqrt (bpm * bpm + 2.0 * (rampBpm - bpm) / length * tempoBeats))
        : length + (tempoBeats - rampBeats) / rampBpm;
    return tempoAnchorSample + (juce::int64) std::llround (since);
}

double ScriptedTransport::tempoAt (juce::int64 sample) const noexcept
{
    if (! segments.empty())
    {
        const auto& segment = *segmentAt ((double) sample);
        return tempoAlong (segment, (double) sample - segment.sample);
    }

    const auto since = (double) (sample - tempoAnchorSample);
    if (rampLength == 0 || since <= 0.0)
        return bpm;

    return since < (double) rampLength ? bpm + (rampBpm - bpm) * since / (double) rampLength : rampBpm;
}

double ScriptedTransport::reportedTempo() const noexcept
{
    // Through a ramp of its map, Ardour reports the ramp's first tempo; a JACK master the tempo at the cycle's frame.
    if (! segments.empty())
        return writesOncePerBlock ? tempoAt (timeInSamples) : segmentAt ((double) timeInSamples)->bpm;

    const auto onRamp = rampLength > 0 && timeInSamples - tempoAnchorSample < rampLength;
    return onRamp && rampReport == RampReport::tempoAtRampStart ? bpm : getBpm();
}
