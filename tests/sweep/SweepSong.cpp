/*
 * Draws a reproducible test song from a seed and a set of enabled dimensions: sample rate, length,
 * tempo map, meter map, transport moves and playback speed, and turns it into a scripted
 * transport. All randomness flows through one Draw in a fixed order inside songOf, so inserting,
 * removing or reordering any draw changes every song after that point for every seed. Moves are
 * applied one at a time to a ScriptedTransport by apply, and describe prints the whole song so
 * that a failing seed can be read back.
 */
#include "sweep/SweepSong.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>

namespace SongSweep
{
namespace
{
// Draws from the generator's raw output only, so that a seed gives the same song with every standard library.
class Draw
{
public:
    explicit Draw (std::uint64_t seed)
        : rng (seed)
    {
    }

    // Takes the top 53 bits of one 64-bit output and scales them by 2^-53, giving a value in
    // [from, to) that depends only on the generator.
    double uniform (double from, double to) { return from + (to - from) * (double) (rng() >> 11) * 0x1.0p-53; }
    // Inclusive at both ends: between (2, 16) reduces the raw output modulo 15.
    int between (int from, int to) { return from + (int) (rng() % (std::uint64_t) (to - from + 1)); }
    bool chance (double p) { return uniform (0.0, 1.0) < p; }

    template <typename T>
    const T& pick (const std::vector<T>& from)
    {
        return from[rng() % from.size()];
    }

private:
    std::mt19937_64 rng;
};

// The most beats a bar of each meter note holds in the songs drawn.
int mostBeats (int meterNote) noexcept { return meterNote == 1 ? 4 : meterNote == 2 ? 6 : meterNote == 4 ? 7 : 15; }

// The numerator is drawn after the note and is capped by mostBeats, so a 4 allows 1/4 to 7/4.
Meter meterFrom (Draw& draw, const Dimensions& d, double ppq)
{
    const auto note = draw.pick (d.meterNotes);
    return { ppq, draw.between (1, mostBeats (note)), note };
}

double quarterBpm (Draw& draw, const Dimensions& d)
{
    // Log-uniform, so halving and doubling the tempo are equally likely, and the result stays
    // inside [slowestBpm, fastestBpm].
    return std::exp (draw.uniform (std::log (d.slowestBpm), std::log (d.fastestBpm)));
}

// A place in the song: on a beat of the meter, on a sixteenth, or anywhere.
double placeIn (Draw& draw, const Dimensions& d, double lastBeat)
{
    const auto ppq = draw.uniform (0.0, lastBeat);
    const auto grid = d.placesOffTheGrid ? draw.between (0, 2) : draw.between (0, 1);
    // For a drawn 5.37: grid 0 gives beat 5, grid 1 gives sixteenth 5.25, and grid 2 keeps 5.37;
    // grid 2 is only drawn when off-grid places are enabled.
    return grid == 0 ? std::floor (ppq) : grid == 1 ? std::floor (ppq * 4.0) / 4.0 : ppq;
}

std::vector<Tempo> temposFrom (Draw& draw, const Dimensions& d, double lastBeat)
{
    std::vector<Tempo> tempos { { 0.0, quarterBpm (draw, d), false, quartersOfNote (draw.pick (d.tempoNotes)) } };

    std::vector<int> kinds;
    // Kinds 0 to 3 are a step in both tempo and note, a ramp into the next point, a change of note
    // only, and a change of count only.
    for (const auto& [on, kind] : { std::pair { d.tempoSteps, 0 }, std::pair { d.ramps, 1 },
                                    std::pair { d.noteOnlyPoints, 2 }, std::pair { d.countOnlyPoints, 3 } })
        if (on)
            kinds.push_back (kind);

    const auto points = kinds.empty() ? 0 : draw.between (0, 3);
    for (int i = 0; i < points; ++i)
    {
        // Each point falls 2 to 16 whole beats after the previous one, and no point is added at or
        // beyond lastBeat.
        const auto ppq = tempos.back().ppq + (double) draw.between (2, 16);
        if (ppq >= lastBeat)
            break;

        auto next = tempos.back();
        next.ppq = ppq;
        next.rampsToNext = false;
        const auto kind = draw.pick (kinds);

        if (kind == 2)
        {
            // The same count of another note, where that stays within the tempos drawn.
            const auto note = quartersOfNote (draw.pick (d.tempoNotes));
            // Keeps the count per minute: 120 quarters per minute on quarter notes, switched to
            // eighths (note 0.5), gives 120 / 1 * 0.5 = 60 quarter bpm, which is still 120 eighths
            // per minute. A rejected draw still uses up one of the points.
            const auto bpm = next.bpm / next.note * note;
            if (bpm < d.slowestBpm || bpm > d.fastestBpm || note == next.note)
                continue;
            next.bpm = bpm;
            next.note = note;
        }
        else
        {
            next.bpm = quarterBpm (draw, d);
            if (kind == 0)
                next.note = quartersOfNote (draw.pick (d.tempoNotes));
            // Only a ramp marks the previous point; kind 3 keeps the note and changes only the
            // tempo.
            tempos.back().rampsToNext = kind == 1;
        }

        tempos.push_back (next);
    }

    return tempos;
}

std::vector<Meter> metersFrom (Draw& draw, const Dimensions& d, double lastBeat)
{
    std::vector<Meter> meters { meterFrom (draw, d, 0.0) };
    const auto changes = d.meterChanges ? draw.between (0, 3) : 0;

    for (int i = 0; i < changes; ++i)
    {
        const auto& last = meters.back();
        // Changes fall on whole bars of the current meter: in 7/8 a bar is 7 * 4 / 8 = 3.5
        // quarters, so the next meter starts 3.5, 7 or 10.5 quarters later.
        const auto ppq = last.ppq + draw.between (1, 3) * last.numerator * 4.0 / last.denominator;
        if (ppq >= lastBeat)
            break;
        meters.push_back (meterFrom (draw, d, ppq));
    }

    return meters;
}

std::vector<Move> movesFrom (Draw& draw, const Dimensions& d, double lastBeat, juce::int64 length)
{
    // The first move always plays at sample 0, from 0 or from a drawn place.
    std::vector<Move> moves { { 0, Move::Kind::playFrom,
                                d.laterStarts && draw.chance (0.6) ? placeIn (draw, d, lastBeat) : 0.0 } };

    if (d.loops && draw.chance (0.25))
    {
        const auto from = std::floor (moves.front().ppq);
        // The loop starts at the floored start place and runs 1 to 8 beats.
        moves.push_back ({ 0, Move::Kind::loop, from, from + draw.between (1, 8) });
    }

    if (d.stands && draw.chance (0.3))
    {
        moves.push_back ({ 0, Move::Kind::stand, 0.0 });
        // The host is stalled from the start and rolls on again somewhere in the first fifth of
        // the song.
        moves.push_back ({ (juce::int64) (draw.uniform (0.0, 0.2) * (double) length), Move::Kind::rollOn, 0.0 });
    }

    std::vector<Move::Kind> kinds;
    for (const auto& [on, kind] :
         { std::pair { d.locates, Move::Kind::locate }, std::pair { d.nudges, Move::Kind::nudge },
           std::pair { d.stops, Move::Kind::stop } })
        if (on)
            kinds.push_back (kind);

    const auto count = kinds.empty() ? 0 : draw.between (0, 3);
    for (int i = 0; i < count; ++i)
    {
        // Scattered moves land between 10% and 90% of the length.
        const auto sample = (juce::int64) (draw.uniform (0.1, 0.9) * (double) length);
        switch (draw.pick (kinds))
        {
            case Move::Kind::locate:
                moves.push_back ({ sample, Move::Kind::locate, placeIn (draw, d, lastBeat) });
                break;
            case Move::Kind::nudge:
                // A nudge moves by between 1/32 beat and one beat, forward or back.
                moves.push_back (
                    { sample, Move::Kind::nudge, (draw.chance (0.5) ? 1.0 : -1.0) * draw.uniform (1.0 / 32.0, 1.0) });
                break;
            case Move::Kind::stop:
            // The kinds list holds only locate, nudge and stop, so this branch runs for stop; the
            // other enumerators are listed so that the switch covers every kind.
            case Move::Kind::playFrom:
            case Move::Kind::loop:
            case Move::Kind::stand:
            case Move::Kind::rollOn:
            case Move::Kind::play:
            {
                const auto gap = (juce::int64) (draw.uniform (0.0, 0.125) * (double) length);
                moves.push_back ({ sample, Move::Kind::stop, 0.0 });
                // Playback resumes at least one sample after the stop and at most an eighth of the
                // song later.
                moves.push_back ({ sample + 1 + gap, Move::Kind::playFrom, placeIn (draw, d, lastBeat) });
                break;
            }
        }
    }

    // A stable sort keeps moves that share a sample in the order they were pushed, so at sample 0
    // playFrom still comes before loop and stand.
    std::stable_sort (moves.begin(), moves.end(), [] (const Move& a, const Move& b) { return a.sample < b.sample; });
    return moves;
}

const char* nameOfNote (double quarters)
{
    static const std::pair<int, const char*> names[] { { 1, "wholes" },          { 2, "halves" },
                                                       { 3, "thirds" },          { 4, "quarters" },
                                                       { 8, "eighths" },         { 16, "sixteenths" },
                                                       { 32, "thirty-seconds" }, { 64, "sixty-fourths" } };
    // Exact comparison works because both sides come from quartersOfNote on the same integer. Any
    // other value prints "?".
    for (const auto& [note, name] : names)
        if (quartersOfNote (note) == quarters)
            return name;
    return "?";
}
} // namespace

double quartersOfNote (int note) noexcept { return 4.0 / note; }

juce::int64 Song::frameAt (juce::int64 sample) const noexcept
{
    // At speed 1 the sample is returned exactly; at other speeds it is scaled and rounded to the
    // nearest frame.
    return speed == 1.0 ? sample : (juce::int64) std::llround (speed * (double) sample);
}

bool changesIntoLongBeats (const std::vector<Meter>& meters)
{
    // Skips the opening meter and counts only changes into halves or wholes.
    return std::any_of (meters.begin() + 1, meters.end(), [] (const Meter& m) { return m.denominator < 4; });
}

bool landsInsideARamp (const Song& song)
{
    const auto insideARamp = [&] (double ppq)
    {
        for (size_t t = 0; t + 1 < song.tempos.size(); ++t)
            if (song.tempos[t].rampsToNext && ppq > song.tempos[t].ppq && ppq < song.tempos[t + 1].ppq)
                return true;
        return false;
    };
    return std::any_of (song.moves.begin(), song.moves.end(), [&] (const Move& m) {
        return (m.kind == Move::Kind::playFrom || m.kind == Move::Kind::locate) && insideARamp (m.ppq);
    });
}

Song songOf (std::uint64_t seed, const Dimensions& d)
{
    Draw draw (seed);
    Song song;
    song.seed = seed;
    song.rate = draw.pick (d.rates);
    // Between 2.5 and 5 seconds' worth of samples at the drawn rate.
    song.length = (juce::int64) (draw.uniform (2.5, 5.0) * song.rate);

    // Beats far enough for the song's places; the tempos and meters hold the whole run.
    const auto lastBeat = juce::jmax (8.0, 2.0 * std::floor (song.length / song.rate * d.fastestBpm / 120.0));
    song.tempos = temposFrom (draw, d, lastBeat);
    song.meters = metersFrom (draw, d, lastBeat);
    song.moves = movesFrom (draw, d, lastBeat, song.length);
    // When that combination is disallowed, every ramp in the song is cleared rather than drawing
    // again, so the later draws are unchanged.
    if (! d.longBeatsWithRamps && changesIntoLongBeats (song.meters) && landsInsideARamp (song))
        for (auto& tempo : song.tempos)
            tempo.rampsToNext = false;
    // Drawn last, so that a song drawn with speeds is the one drawn without, at a speed.
    song.speed = d.speeds && draw.chance (0.3) ? draw.pick (std::vector { 0.5, 0.75, 1.25, 1.5, 2.0 }) : 1.0;
    return song;
}

ScriptedTransport transportOf (const Song& song)
{
    // The transport starts at the first tempo's quarter bpm before the full maps are set.
    ScriptedTransport transport (song.rate, song.tempos.front().bpm);
    transport.setTempoMap (song.tempos);
    transport.setMeterMap (song.meters);
    return transport;
}

void apply (const Move& move, ScriptedTransport& transport) noexcept
{
    switch (move.kind)
    {
        case Move::Kind::locate: transport.locate (move.ppq); break;
        // A nudge is relative to the transport's current place and is clamped at beat 0.
        case Move::Kind::nudge: transport.locate (juce::jmax (0.0, transport.getPpq() + move.ppq)); break;
        case Move::Kind::stop: transport.stop(); break;
        case Move::Kind::playFrom:
            transport.locate (move.ppq);
            transport.play();
            break;
        case Move::Kind::loop:
            transport.setLoop (move.ppq, move.endPpq);
            transport.setLooping (true);
            break;
        case Move::Kind::stand: transport.setStalled (true); break;
        case Move::Kind::rollOn: transport.setStalled (false); break;
        case Move::Kind::play: transport.play(); break;
    }
}

std::string Song::describe() const
{
    std::ostringstream out;
    out << rate / 1000.0 << " kHz, " << (double) length / rate << " s";

    for (const auto& m : meters)
        out << ", " << m.numerator << "/" << m.denominator << " from " << m.ppq;

    for (const auto& t : tempos)
        out << ", " << t.bpm / t.note << " " << nameOfNote (t.note) << " (" << t.bpm << " quarters) from " << t.ppq
            << (t.rampsToNext ? " ramping" : "");

    if (speed != 1.0)
        out << ", speed " << speed;

    for (const auto& m : moves)
    {
        out << ", at " << m.sample << " ";
        switch (m.kind)
        {
            case Move::Kind::locate: out << "locate to " << m.ppq; break;
            case Move::Kind::nudge: out << "nudge by " << m.ppq; break;
            case Move::Kind::stop: out << "stop"; break;
            case Move::Kind::playFrom: out << "play from " << m.ppq; break;
            case Move::Kind::loop: out << "loop " << m.ppq << " to " << m.endPpq; break;
            case Move::Kind::stand: out << "stand"; break;
            case Move::Kind::rollOn: out << "roll on"; break;
            case Move::Kind::play: out << "play"; break;
        }
    }

    return out.str();
}
} // namespace SongSweep
