#include "transport/HostPositionTracker.h"

#include <cmath>
#include <limits>
#include <utility>

namespace
{
using HostResolution::halfTick;
using HostResolution::maxRestartCycles;

// Whether a beat lies on a tick within the rounding of a double's sums: an exact host's lands that near one only by
// chance.
bool liesOnTick (double ppq) noexcept
{
    const auto ticks = ppq * HostResolution::ticksPerBeat;
    return std::abs (ticks - std::round (ticks)) <= HostResolution::sumRounding * HostResolution::ticksPerBeat;
}

enum class TickBeat
{
    offTick, // the host's beat is its own, exact one
    taken, // the beat was taken from the sample
    kept // on a tick, but the sample tells nothing better
};

// A host that rounds its beat position to ticks but gives the exact sample: where the beat that the sample
// makes at the tempo lies within the rounding, the song has run at that tempo from its start and that beat is
// exact. Only a beat on a tick, at the tempo of the block before, counts as rounded: an exact host's beats
// meet the ticks only now and then, and the one it keeps over a tempo change may be one. Its tempo counts its own
// frames, which pass speed of them in each of ours.
TickBeat takeBeatFromSample (juce::AudioPlayHead::PositionInfo& position, double sampleRate, bool tempoChanged,
                             double speed)
{
    const auto ppq = position.getPpqPosition();
    const auto sample = position.getTimeInSamples();
    const auto bpm = position.getBpm();

    if (! ppq.hasValue() || ! liesOnTick (*ppq))
        return TickBeat::offTick;

    if (! (sample.hasValue() && bpm.hasValue() && *bpm > 0.0 && sampleRate > 0.0) || tempoChanged)
        return TickBeat::kept;

    const auto fromSample = (double) *sample * *bpm / speed / 60.0 / sampleRate;
    const auto difference = std::abs (fromSample - *ppq);

    if (! (difference > HostResolution::sumRounding && difference <= halfTick))
        return TickBeat::kept;

    position.setPpqPosition (fromSample);
    return TickBeat::taken;
}

std::optional<double> tempoOf (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    const auto bpm = position.getBpm();
    return bpm.hasValue() ? std::optional<double> (*bpm) : std::nullopt;
}
} // namespace

void HostPositionTracker::prepare (double rate) noexcept { sampleRate = rate; }

double HostPositionTracker::beatsPerSample (const juce::AudioPlayHead::PositionInfo& position) const noexcept
{
    return position.getBpm().orFallback (defaultBpm) / 60.0 / sampleRate;
}

std::optional<HostPositionTracker::PointInBlock> HostPositionTracker::loopEndInside (
    const juce::AudioPlayHead::PositionInfo& position, double songPace, double tempoPerSample,
    int numSamples) const noexcept
{
    const auto loop = position.getLoopPoints();
    const auto ppq = position.getPpqPosition();
    if (! (position.getIsLooping() && loop.hasValue() && ppq.hasValue() && loop->ppqStart <= *ppq
           && *ppq < loop->ppqEnd))
        return std::nullopt;

    // The last sample the song at that pace lies short of the loop end on: the block wraps after it.
    const auto beforeEnd = std::floor ((loop->ppqEnd - *ppq) / songPace);
    if (! (beforeEnd < (double) numSamples))
        return std::nullopt;

    return PointInBlock { (int) beforeEnd, *ppq + beforeEnd * songPace, tempoPerSample * 60.0 * sampleRate };
}

std::optional<juce::int64> HostPositionTracker::frameRanOnTo() const noexcept
{
    if (const auto frame = last.hasValue() ? last->getTimeInSamples() : juce::Optional<int64_t>(); frame.hasValue())
        return *frame + (hostSpeed.get() == 1.0 ? lastLength : std::llround (hostSpeed.get() * lastLength));
    return std::nullopt;
}

std::optional<HostFrames> HostPositionTracker::framesOf (const juce::AudioPlayHead::PositionInfo& position,
                                                         int numSamples, bool lv2) const noexcept
{
    const auto frame = position.getTimeInSamples();
    const auto ranOnTo = frameRanOnTo();
    if (! (frame.hasValue() && ranOnTo.has_value()))
        return std::nullopt;

    const auto lastFrame = *last->getTimeInSamples();
    if (! (lv2 || pace.countMoves() || *frame != lastFrame))
        return std::nullopt;

    // Frames that move by less than one over a block, as at a speed below 1, may stand through it while the song runs.
    const auto into = *frame - *ranOnTo;
    if (*frame == lastFrame && lastLength > 0 && hostSpeed.get() * lastLength >= 1.0)
        return HostFrames { HostFrames::Move::stood, into };

    // Frames at a speed other than 1 lie up to a frame off where the block took them: an LV2 host's, which JUCE's
    // wrapper, as patched here, hands on in the plug-in's samples, whatever its speed. Only an LV2 host stamps a
    // position inside a block, and of those not Qtractor, which stamps a cycle's start: one within that frame of the
    // block's end, as a point in the cycle's last frame at a speed other than 1, lies on it.
    const auto rounding = lv2 || hostSpeed.get() != 1.0 ? HostResolution::frameRounding : 0;
    if (std::abs (into) <= rounding)
        return HostFrames { HostFrames::Move::ranOn, 0 };
    if (lv2 && ! stampedLate && into > 0 && into < numSamples + rounding)
        return HostFrames { HostFrames::Move::ranOn, into };

    return HostFrames { HostFrames::Move::moved, into };
}

std::optional<SongContinuation> HostPositionTracker::continuation() const
{
    if (! last.hasValue() || ! last->getIsPlaying() || ! (sampleRate > 0.0))
        return {};

    const auto ppq = last->getPpqPosition();
    const auto bps = beatsPerSample (*last);
    if (! ppq.hasValue() || ! (bps > 0.0))
        return {};

    const auto loop = last->getLoopPoints();
    return SongContinuation::after (*ppq, lastLength * bps, loop.hasValue() && last->getIsLooping(),
                                    loop.hasValue() ? loop->ppqStart : 0.0, loop.hasValue() ? loop->ppqEnd : 0.0);
}

void HostPositionTracker::track (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, int numSamples, bool lv2)
{
    // The song of a host whose frames move at a speed other than 1 moves at its tempo times that speed in the
    // plug-in's samples; the tempo it reports stays its own, whatever speed its frames show. An LV2 host's position
    // comes in them already.
    std::optional<double> reportedBpm;
    if (! lv2 && position.hasValue() && position->getIsPlaying())
    {
        const auto speed = hostSpeed.next (*position, numSamples, sampleRate, showsNoPaceYet (move));
        if (const auto bpm = position->getBpm())
        {
            reportedBpm = *bpm;
            position->setBpm (*bpm * speed);
        }
    }
    else
    {
        hostSpeed.stopped();
    }

    // An LV2 host's frames are read as they lag its song since JACK's transport stood for a cycle to start again. Such
    // a frame within its rounding of where its last block ran on to is that frame, so that the next block's frames run
    // on from it.
    if (lv2 && position.hasValue())
    {
        lagFrames (*position);
        if (const auto frames = framesOf (*position, numSamples, lv2);
            frames.has_value() && frames->move == HostFrames::Move::ranOn && frames->into == 0)
            position->setTimeInSamples (*frameRanOnTo());
    }

    const auto song = continuation();

    // Where the host said the block began, before the carried position replaced it, and the beats its position
    // went back by at a wrap into the block.
    std::optional<HostPace::Start> start;
    wrappedBy = 0.0;
    songBeforeJump.reset();
    pointInBlock.reset();
    loopEndInBlock.reset();

    std::optional<HostBarReading::Report> report;
    auto startsAgain = false;
    stampedLate = false;
    if (lv2)
    {
        auto notRead = false;
        if (position.hasValue())
        {
            const auto qtractors = QtractorReading::writes (*position);
            stampedLate = qtractors;
            const auto frames = framesOf (*position, numSamples, lv2);
            const auto ranOn = song.has_value() && frames.has_value() && frames->move == HostFrames::Move::ranOn;
            stampedLate = qtractor.read (*position, ranOn, lastLength, sampleRate);
            // A beat of Qtractor's that its reading does not read, as one beyond its bar, is no other host's: read
            // in the vocabulary's bars, one a whole bar past the bar's start would put the song on the next bar.
            notRead = qtractors && ! stampedLate;
            if (! (notRead && qtractor.stillWaits()))
                qtractorsNextBeat.reset();
        }

        // What an LV2 host says that no host means is not read: where the song runs, as though the host had said
        // nothing.
        if ((notRead || forgetWhatNoHostMeans (position, report)) && song.has_value() && position->getIsPlaying())
        {
            position.reset();
            report.reset();
        }

        startsAgain = runThroughRestart (position, song.has_value(), numSamples);
    }

    // The host said it was playing and has said nothing since: the transport ran on by the last block. A host
    // that gives no beat said the same again, its frame run on.
    carried = ! position.hasValue() && lv2 && song.has_value();
    if (carried)
    {
        position = beatGiven ? last : lastWithoutBeat;
        if (const auto time = position->getTimeInSamples())
            position->setTimeInSamples (*time + lastLength);
        if (beatGiven)
            position->setPpqPosition (song->expected());
    }

    beatGiven = ! (position.hasValue() && position->getIsPlaying() && ! position->getPpqPosition().hasValue());

    if (! position.hasValue())
    {
        move = HostMove::starts;
    }
    else
    {
        // Each family's reading makes the same report of what its host said, which the one verdict takes.
        if (! beatGiven)
            lastWithoutBeat = position;
        const auto frames = framesOf (*position, numSamples, lv2);
        const auto read = ! beatGiven ? giveBeat (*position, song, frames, numSamples, lv2)
            : report.has_value()      ? readBars (*position, *report, song, frames)
                                      : readBeat (*position);
        take (*position, read);
        move = judge (*position, read, song, start, frames);
    }

    if (startsAgain)
        move = HostMove::starts;

    const auto waits = carried && beatGiven && (move == HostMove::movesOn || move == HostMove::repeats)
        && waitForQtractorsBeat (*position, numSamples);

    // Only a host that keeps giving no beat has its beat worked out from its bars.
    if (beatGiven)
        beatFromBars.reset();

    if (position.hasValue() && position->getIsPlaying())
    {
        // A start Qtractor's frame could not place within its beat shows no pace, as a start does: the next beat
        // begins the measure.
        const auto afresh = stampedLate && qtractor.placesTheSongAfresh();
        const auto perSample = beatsPerSample (*position);
        pace.add (start.value_or (
                      HostPace::Start { position->getPpqPosition().orFallback (0.0), position->getTimeInSamples() }),
                  perSample, reportedBpm.has_value() ? *reportedBpm / 60.0 / sampleRate : perSample, numSamples,
                  afresh ? HostMove::starts : move, wrappedBy);
    }
    else
    {
        pace.reset();
        barReading.stopped();
    }

    if (position.hasValue() || ! lv2)
        last = position;

    // A host that reports one tempo while its song moves at another, as through a ramp it reports at its first tempo,
    // has the block play at the pace its song moved at, so that the song does not fall a step or more behind it within
    // a block; the song goes on from it at that pace. Positions stamped up to a cycle late measure it no closer, and
    // only within the tempo's bounds once their beats have shown the note the tempo counts: such a host draws no ramp,
    // a pace far off its tempo is a note its beats have not shown yet, and a song run at a note not shown yet measures
    // no pace of the host's.
    if (move == HostMove::movesOn && ! waits && ! pointInBlock.has_value() && position.hasValue()
        && position->getIsPlaying())
    {
        const auto perSample = beatsPerSample (*position);
        const auto stampsLate = qtractor.stampsLate();
        const auto off = pace.paceOffTheTempo (stampsLate ? (double) qtractor.mostLate() * perSample
                                                          : HostResolution::reportingTolerance (perSample, true),
                                               report.has_value() && ! stampsLate);
        if (off.has_value() && isTempo (*off * 60.0 * sampleRate)
            && (! stampsLate || (HostPaceBounds::hold (*off, perSample) && ! qtractor.beatToWaitAt().has_value())))
        {
            position->setBpm (*off * 60.0 * sampleRate);
            last = position;
            loopEndInBlock = loopEndInside (*position, *off, perSample, numSamples);
        }
    }

    // Past a tempo point inside the block the host's song goes on at the point's tempo: the next block takes it up
    // from the beat that tempo makes at this block's start.
    if (pointInBlock.has_value() && last.hasValue())
    {
        last->setBpm (pointInBlock->bpm);
        last->setPpqPosition (pointInBlock->ppq - (double) pointInBlock->sample * beatsPerSample (*last));
    }

    lastLength = numSamples;
}

bool HostPositionTracker::waitForQtractorsBeat (juce::AudioPlayHead::PositionInfo& position, int numSamples)
{
    // Without a position at the cycle's start the song has not reached the beat Qtractor writes next: where it ran on
    // past that, further than a start or a landing its frame could not place within its beat may have put it ahead
    // (by up to a cycle), it stands where its last block ended, as a block played again from where it began.
    const auto beat = qtractorsNextBeat;
    const auto ppq = position.getPpqPosition();
    const auto perSample = beatsPerSample (position);
    if (! (beat.has_value() && ppq.hasValue()
           && *ppq - *beat > lastLength * perSample + HostResolution::reportingTolerance (perSample, false)))
        return false;

    position.setPpqPosition (*ppq - numSamples * perSample);
    move = HostMove::repeats;
    return true;
}

bool HostPositionTracker::forgetWhatNoHostMeans (juce::Optional<juce::AudioPlayHead::PositionInfo>& position,
                                                 std::optional<HostBarReading::Report>& report)
{
    if (! position.hasValue())
        return false;

    auto forgot = false;
    if (const auto frame = position->getTimeInSamples();
        frame.hasValue() && (*frame > HostResolution::maxFrame || *frame < -HostResolution::maxFrame))
    {
        position->setTimeInSamples ({});
        forgot = true;
    }

    // The beat that JUCE's wrapper, as patched here, made of the host's bar and beat in the bar is marked with the
    // bar's start (a host that gives its own beat has none): it is read from them, or goes with them where they mean
    // nothing, as a bar count beyond any song or a beat beyond its bar.
    if (position->getPpqPositionOfLastBarStart().hasValue())
    {
        report = barReading.reportOf (*position, stampedLate);
        if (! report.has_value())
        {
            position->setPpqPosition ({});
            position->setPpqPositionOfLastBarStart ({});
            position->setBarCount ({});
            forgot = true;
        }
    }
    else if (const auto bar = position->getBarCount();
             bar.hasValue() && (*bar > HostResolution::maxBars || *bar < -HostResolution::maxBars))
    {
        position->setBarCount ({});
        forgot = true;
    }

    if (! position->getIsPlaying())
        report.reset();

    return forgot;
}

bool HostPositionTracker::locatedAfterStand (const juce::AudioPlayHead::PositionInfo& position) const noexcept
{
    return ranThroughStand && position.getIsPlaying()
        && (position.getPpqPosition().hasValue() || position.getBarCount().hasValue());
}

void HostPositionTracker::lagFrames (juce::AudioPlayHead::PositionInfo& position) const noexcept
{
    // A frame no host means is not read, and one a locate put the song at holds as it is.
    if (const auto frame = position.getTimeInSamples(); frame.hasValue() && *frame <= HostResolution::maxFrame
        && *frame >= -HostResolution::maxFrame && ! locatedAfterStand (position))
        position.setTimeInSamples (*frame + frameLag);
}

bool HostPositionTracker::runThroughRestart (juce::Optional<juce::AudioPlayHead::PositionInfo>& position, bool songRuns,
                                             int numSamples)
{
    const auto located = position.hasValue() && locatedAfterStand (*position);
    ranThroughStand = false;

    const auto frame = position.hasValue() ? position->getTimeInSamples() : juce::Optional<int64_t>();
    if (! frame.hasValue())
        return false;

    // JACK's transport, when its timebase master leaves while it rolls, goes back by two cycles, stands there for a
    // cycle and rolls on from it: an LV2 host reports that cycle as a stop without the beat or bar it gave until
    // then. The song runs through the cycle, and the host's frames lag it from then on. A locate while it rolls
    // stands a cycle too, wherever it lands: one that lands whole cycles back looks the same for that cycle, but the
    // master is still there when the transport rolls on and gives its beat or bar: the host moved its song, and its
    // frame holds from there. One that lands anywhere else stops the song there.
    if (located)
        frameLag = 0;

    // The frames, as they lag, ran on within their rounding, stood, or went back by whole cycles: as a restart lands.
    const auto frames = framesOf (*position, numSamples, true);
    const auto back = frames.has_value() ? -frames->into : 0;
    const auto gaveBeat = beatGiven || (lastWithoutBeat.hasValue() && lastWithoutBeat->getBarCount().hasValue());
    const auto restarts = songRuns && gaveBeat && frames.has_value() && lastLength > 0 && ! position->getIsPlaying()
        && ! position->getPpqPosition().hasValue() && ! position->getBarCount().hasValue() && back >= 0
        && back <= maxRestartCycles * lastLength && back % lastLength == 0;

    if (restarts)
    {
        position->setIsPlaying (true);
        position->setTimeInSamples (*frame + back);
        frameLag += back;
    }
    else if (! position->getIsPlaying())
    {
        // A stop's frame is the host's own.
        position->setTimeInSamples (*frame - frameLag);
        frameLag = 0;
    }

    // The cycle it stood for comes once more.
    if (restarts)
        frameLag += numSamples;

    ranThroughStand = restarts;
    return located;
}

HostReport HostPositionTracker::readBeat (const juce::AudioPlayHead::PositionInfo& position) noexcept
{
    return { *position.getPpqPosition(), tempoOf (position), std::nullopt, std::nullopt };
}

HostReport HostPositionTracker::giveBeat (const juce::AudioPlayHead::PositionInfo& position,
                                          const std::optional<SongContinuation>& song, std::optional<HostFrames> frames,
                                          int numSamples, bool lv2)
{
    // An LV2 host's frame and bars tell where its song went.
    if (const auto frame = position.getTimeInSamples(); lv2 && frame.hasValue())
    {
        BeatFromBars::Bars bars;
        bars.frame = *frame;
        bars.bpm = position.getBpm().orFallback (defaultBpm);
        if (const auto bar = position.getBarCount())
            bars.bar = *bar;
        if (const auto meter = position.getTimeSignature();
            meter.hasValue() && meter->numerator > 0 && meter->denominator > 0)
            bars.quarterNotesPerBar = meter->numerator * 4.0 / meter->denominator;

        // Only a position at the block's start runs on from the last block: one stamped inside it moved.
        if (frames.has_value() && frames->move == HostFrames::Move::ranOn && frames->into != 0)
            frames->move = HostFrames::Move::moved;
        const auto ranOn = song.has_value() && frames.has_value() && frames->move == HostFrames::Move::ranOn;

        return beatFromBars.next (bars, frames, numSamples, sampleRate,
                                  ranOn ? std::optional<double> (song->expected()) : std::nullopt);
    }

    // Another host's song runs on from where it was, at each block's tempo. That song is the plug-in's own and exact:
    // it wraps where it reaches the loop's end, not short of it, where a host's reported beat may lie.
    const auto bpm = tempoOf (position);
    if (! song.has_value())
        return { 0.0, bpm, HostMove::starts, std::nullopt };

    const auto loop = last->getLoopPoints();
    const auto reachedEnd = loop.hasValue() && song->ranOn >= loop->ppqEnd - HostResolution::sumRounding;
    return { reachedEnd ? song->expected() : song->ranOn, bpm, HostMove::movesOn, std::nullopt };
}

void HostPositionTracker::take (juce::AudioPlayHead::PositionInfo& position, const HostReport& report) noexcept
{
    position.setPpqPosition (report.ppq);
    if (report.bpm.has_value())
        position.setBpm (*report.bpm);

    // The block's position is where it starts, the point's frame that many samples before.
    pointInBlock = report.point;
    if (report.point.has_value())
        position.setTimeInSamples (*position.getTimeInSamples() - report.point->sample);
}

HostReport HostPositionTracker::readBars (const juce::AudioPlayHead::PositionInfo& position,
                                          const HostBarReading::Report& report,
                                          const std::optional<SongContinuation>& song,
                                          const std::optional<HostFrames>& frames)
{
    // A host writes its position at a cycle's start, and at a tempo point inside the cycle stamped with the point's
    // frame, the last of them the one that reaches the plug-in. While its frames run on, the bars since its last
    // position tell where its song went.
    const auto counts = song.has_value() && frames.has_value() && frames->move == HostFrames::Move::ranOn;
    const auto into = counts ? frames->into : 0;
    const auto blockStart = report.frame - into;
    const auto lastPace = last.hasValue() ? beatsPerSample (*last) : 0.0;
    const auto ranTo = counts ? std::optional<double> (song->expected() + (double) into * lastPace) : std::nullopt;
    const auto stamped = stampedLate ? lastLength * lastPace : 0.0, guessed = stampedLate ? qtractor.guessedBar() : 0.0;
    // Where Qtractor's beats had not shown the note its tempo counts, the song ran at a guessed note, as far as any
    // note takes it: the bars since tell where it went.
    const auto anyRun = stampedLate && qtractor.ranAtAGuessedNote()
        ? juce::Range<double> (-std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity())
        : juce::Range<double> (-stamped - guessed, guessed);
    auto place = barReading.placeOf (report, ranTo, sampleRate, blockStart - lastLength, anyRun);
    if (const auto wait = qtractor.beatToWaitAt(); stampedLate && wait.has_value())
        qtractorsNextBeat = place.song + *wait - *position.getPpqPosition();
    barsOnTick = liesOnTick (report.barStart() + place.intoBar);
    // Where the note its tempo counts came to show another than the one guessed, the song ran up to Qtractor's beat at
    // a pace that was off, and where it ran to tells nothing of where in the cycle past that beat it lies.
    if (stampedLate && ranTo.has_value() && ! qtractor.showsTheRunsNoteOff())
    {
        const auto there =
            QtractorReading::songAt (place.song, place.song - place.intoBar, *ranTo, lastLength * lastPace,
                                     barReading.quarterBpm (report) / 60.0 / sampleRate / lastPace);
        place.intoBar += there - place.song;
        place.song = there;
    }

    // A host that counts its bars in the meter it has now, as a JACK timebase master may, moves every bar before a
    // meter change: its beat as the wrapper made it of them is its song, where that lies where the song ran to and
    // the bars counted since its last position do not. Ardour counts its bars through every meter, and the wrapper
    // makes no beat of its song from its count in meters of beats other than quarters.
    const auto tolerance = HostResolution::reportingTolerance (lastPace, true);
    if (const auto ownBeat = position.getPpqPosition(); ! barReading.countsLikeArdour() && ranTo.has_value()
        && ownBeat.hasValue() && std::abs (place.song - *ranTo) > tolerance
        && std::abs (*ownBeat - *ranTo) <= tolerance)
    {
        place.song = *ownBeat;
        place.intoBar = report.intoBar;
    }

    // A song that went back, or on at a pace beyond the bounds of the tempo and of the pace the host's song has shown,
    // while the host's frames ran on was moved: the position contradicts the host's own run. A tempo whose note the
    // host's positions have not shown yet may move it at any note's pace, a tempo that changed inside the last block
    // or where the host wrote no point at either tempo's (not one stamped a cycle late, which its reading hands on from
    // the bar line and whose note its beats have yet to show), and a ramp the host reports at its first tempo at any
    // the song reached, and any pace forward from a start or a landing, except for a host that stamps its positions
    // late, whose first may be stale.
    const auto fromALanding = ! stampedLate && showsNoPaceYet (move);
    const auto since = barReading.since (report, place);
    const auto shares = barReading.paceShares (report);
    const auto shown = pace.shownPace();
    const auto paces = juce::Range<double>::between (lastPace,
                                                     barReading.tempoChanged (report) && ! stampedLate
                                                         ? barReading.quarterBpm (report) / 60.0 / sampleRate
                                                         : lastPace);
    const auto lowestPace =
        fromALanding ? 0.0 : HostPaceBounds::slowest * juce::jmin (shares.getStart() * paces.getStart(), shown);
    const auto highestPace = fromALanding
        ? std::numeric_limits<double>::infinity()
        : HostPaceBounds::fastest * juce::jmax (shares.getEnd() * paces.getEnd(), shown);
    // Qtractor's beat that places the song in its bar after a start or a landing whose place there was a guess moved it
    // wherever the guess was off, whatever pace that shows.
    const auto endsAGuess = stampedLate && qtractor.showsAGuessOff();
    const auto withinPace = counts && since.has_value() && ! endsAGuess
        && since->quarters >= lowestPace * since->frames - tolerance
        && since->quarters <= highestPace * since->frames + tolerance;

    // A position stamped inside the block at the tempo and meter the song already has is no point: it is where the
    // host's cycle began, which it moved forward by less than a block. Nor is one in another meter that lies off its
    // bar's start, where every meter change lies: the song passed that change before the block. The block plays at the
    // note the host's tempo counts as far as the host's run showed it, this position's too.
    const auto meter = juce::AudioPlayHead::TimeSignature { report.numerator, report.denominator };
    const auto onABarLine =
        std::abs (place.intoBar) <= tolerance || std::abs (place.intoBar - report.quartersPerBar()) <= tolerance;
    const auto point = withinPace && into > 0
        && (barReading.paceChanged (report) || (! (last->getTimeSignature() == meter) && onABarLine));
    barReading.took (report, place, withinPace && (into == 0 || point), counts, sampleRate);
    const auto quarterBpm = barReading.quarterBpm (report);

    if (! point)
        return { place.song, quarterBpm, withinPace && into == 0 ? HostMove::movesOn : HostMove::jumps, std::nullopt };

    // A tempo point inside the block: up to it the song runs on from where it went at the pace that takes it to
    // the point, the block's first tempo where it went where the host did, and from it at the point's tempo, which
    // Ardour writes there in quarter notes, not in the note its tempo counts. A song that ran off the host's, as
    // through a ramp the host reports at its first tempo, moves towards it within the bounds of that tempo.
    const auto toPoint = juce::jlimit (HostPaceBounds::slowest * lastPace, HostPaceBounds::fastest * lastPace,
                                       (place.song - song->expected()) / (double) into);
    return { song->expected(), toPoint * 60.0 * sampleRate, HostMove::movesOn,
             HostReport::Point { (int) into, place.song, barReading.countsLikeArdour() ? report.bpm : quarterBpm } };
}

HostMove HostPositionTracker::judge (juce::AudioPlayHead::PositionInfo& position, const HostReport& report,
                                     const std::optional<SongContinuation>& song, std::optional<HostPace::Start>& start,
                                     const std::optional<HostFrames>& frames)
{
    // A host that gives no beat has its song made by its reading, which tells how it moved and follows no ticks.
    if (! beatGiven)
    {
        followsTicks = false;
        return *report.moved;
    }

    // Of the hosts that give a beat, only the reading of an LV2 host's bars tells by itself how the host moved.
    const auto fromBars = report.moved.has_value();
    const auto followedTicks = followsTicks;
    const auto waitedForWrap = std::exchange (waitsForWrap, false);
    const auto tempoKept = last.hasValue() && position.getBpm() == last->getBpm();
    // An LV2 host sends its beat within the bar as a float, which the reading of its bars puts on a tick where it lies
    // that near one: one on a tick right after one off them is still exact, not rounded.
    const auto tickBeat = fromBars && lastBarsOffTicks
        ? TickBeat::offTick
        : takeBeatFromSample (position, sampleRate, last.hasValue() && ! tempoKept, hostSpeed.get());
    if (fromBars)
        lastBarsOffTicks = ! barsOnTick;
    followsTicks = tickBeat == TickBeat::taken;

    const auto ppq = position.getPpqPosition();
    if (! (song.has_value() && position.getIsPlaying() && ppq.hasValue()))
        return HostMove::starts;

    start = HostPace::Start { *ppq, position.getTimeInSamples() };
    const auto tolerance =
        HostResolution::reportingTolerance (beatsPerSample (*last), followedTicks || tickBeat == TickBeat::kept);

    // A host whose frames tell how it moved tells a stand or a stretch played again by them, however near its song
    // the beat lies.
    if (frames.has_value() && frames->move == HostFrames::Move::stood && pace.beganTheLastBlock (*start, tolerance))
        return HostMove::repeats;

    // A host that stood through the last block and lies where that block began stands on, also where the block was too
    // short to move the song beyond what the reports may be off by: its beat alone cannot tell a run from a stand, but
    // the frames it gave, run on by the block, tell it rolled on.
    const auto framesRanOn = ! carried && frames.has_value() && frames->move == HostFrames::Move::ranOn;
    if (move == HostMove::repeats && ! framesRanOn && pace.beganTheLastBlock (*start, tolerance))
        return HostMove::repeats;

    // Within what the host's way of reporting explains, the song runs on or wraps: where the beat is the
    // host's own rounding or sum, the carried one replaces it. A beat taken from the sample is carried on
    // while the host's stay on ticks, also where one sample lies too far from its tick to take; once one lies
    // off them the host was exact, and its own beat replaces the one taken at the start. At a wrap an exact
    // beat, or one taken from the sample, is the host's own: its loop may be a fraction of a sample longer or
    // shorter in samples than in beats. A host that rounds its beats keeps rounding them after a tempo change,
    // where the sample no longer gives them: its song goes on from the carried one.
    const auto next = song->next (*ppq, tolerance);
    if (next == SongContinuation::Next::wraps)
        wrappedBy = song->ranOn - song->wrapped;

    if (next != SongContinuation::Next::departs)
    {
        const auto carries = (tempoKept || followedTicks) && ! (followedTicks && tickBeat == TickBeat::offTick);
        // A looping host that runs into its loop end wraps there: its own beat at or before the loop end says it has
        // not wrapped yet. A song carried past the loop end, as from a beat the host rounded up, waits there for the
        // host's wrap rather than play on beyond the loop. One started or moved onto the loop end plays on past it.
        const auto loop = last->getLoopPoints();
        waitsForWrap = carries && next == SongContinuation::Next::runsOn && song->wrapped >= 0.0 && loop.hasValue()
            && (song->from < loop->ppqEnd || waitedForWrap) && song->ranOn > loop->ppqEnd && *ppq <= loop->ppqEnd;
        if (carries && next == SongContinuation::Next::runsOn && ! waitsForWrap)
            position.setPpqPosition (song->ranOn);
        if (carries && next == SongContinuation::Next::wraps && tickBeat == TickBeat::kept)
            position.setPpqPosition (song->wrapped);

        followsTicks = followsTicks || (carries && followedTicks && tickBeat == TickBeat::kept);
        return HostMove::movesOn;
    }

    // An LV2 host that gives its bars moved on where its frames ran on and its song moved within the bounds of its
    // tempo, however far off the tempo it gave. Frames that went anywhere else, where no wrap fell in the block, moved
    // the song, as a relocation does: no ramp runs the frames back or on by other than the block.
    const auto framesMoved = frames.has_value() && frames->move == HostFrames::Move::moved && song->wrapped < 0.0;
    if (fromBars || framesMoved)
    {
        if (report.moved == HostMove::movesOn)
            return HostMove::movesOn;

        if (song->wrapped < 0.0)
            songBeforeJump = pace.pacedOn();
        return HostMove::jumps;
    }

    // By its beat alone, only where the blocks the host began one after another at the beat it gives again took the
    // song further than the reports may be off by: one that rounds its beat to ticks may stand through blocks too
    // short for any one of them to.
    if ((double) pace.samplesAtTheLastStartBeat() * beatsPerSample (*last) > HostResolution::moveError (tolerance)
        && pace.beganTheLastBlock (*start, tolerance))
        return HostMove::repeats;

    // A host that ramps its tempo moves its song at a pace its tempo does not give. Past a wrap, its position
    // is counted on from the pass before.
    const auto reach = pace.reach (beatsPerSample (position), tolerance);
    if (reach.contains (*ppq))
        return HostMove::movesOn;

    if (song->wrapped >= 0.0 && reach.contains (*ppq + song->ranOn - song->wrapped))
    {
        wrappedBy = song->ranOn - song->wrapped;
        return HostMove::movesOn;
    }

    // A host whose frames ran on by the block moved its song on at any pace within the bounds of its tempo, however far
    // off the paces it has shown, as through a ramp steeper than they follow in blocks of changing sizes, and at any
    // pace forward from a start or a landing.
    const auto ranOnAt = lastLength > 0 ? (*ppq - song->from) / lastLength : 0.0;
    if (frames.has_value() && frames->move == HostFrames::Move::ranOn && song->wrapped < 0.0 && lastLength > 0
        && (showsNoPaceYet (move) ? ranOnAt > 0.0 : HostPaceBounds::hold (ranOnAt, beatsPerSample (*last))))
        return HostMove::movesOn;

    if (song->wrapped < 0.0)
        songBeforeJump = pace.pacedOn();

    return HostMove::jumps;
}
