/*
 * Turns a set name and a host family into the dimensions a song is drawn from, picks a seed's
 * block sizes, and plays and judges one case. dimensionsOf first resolves the set through setOf,
 * which builds on base, widen and the exclusions, and then narrows it to what the family's host
 * can write. play draws the seed's song from those dimensions and adapts it and its blocks to the
 * family. It then performs and judges the result. The song as drawn is kept for the outcome and
 * for reproduction's command line.
 */
#include "sweep/Sweep.h"

#include <algorithm>
#include <sstream>

namespace SongSweep
{
namespace
{
// Starts from a default Dimensions, which is what "all" returns unchanged, and narrows it to one
// meter note, one tempo note, one rate and every switch off. Fields not set here keep their
// defaults.
Dimensions base()
{
    Dimensions d;
    d.meterNotes = { 4 };
    d.tempoNotes = { 4 };
    d.rates = { 48000.0 };
    d.tempoSteps = d.ramps = d.noteOnlyPoints = d.countOnlyPoints = d.meterChanges = false;
    d.laterStarts = d.placesOffTheGrid = d.locates = d.nudges = d.stops = d.loops = d.speeds = d.stands = false;
    return d;
}

// Each dimension as a run switches it on over the base; places off the grid with the starts and locates that land
// there.
void widen (Dimensions& d, const std::string& name)
{
    // A default Dimensions supplies the full lists that a widened dimension copies in. A name
    // matching no branch leaves d as it was, but setOf rejects such names before calling this.
    const Dimensions all;
    if (name == "meter-notes")
        d.meterNotes = all.meterNotes;
    else if (name == "tempo-notes")
        d.tempoNotes = all.tempoNotes;
    else if (name == "rates")
        d.rates = all.rates;
    else if (name == "tempo-steps")
        d.tempoSteps = true;
    else if (name == "ramps")
        d.ramps = true;
    else if (name == "note-only-points")
    {
        d.noteOnlyPoints = true;
        // With only base's single tempo note, a point that changes nothing but the note would have
        // no other note to change to, so the full list comes with it.
        d.tempoNotes = all.tempoNotes;
    }
    else if (name == "count-only-points")
        d.countOnlyPoints = true;
    else if (name == "meter-changes")
        d.meterChanges = true;
    else if (name == "later-starts")
        d.laterStarts = true;
    else if (name == "places-off-the-grid")
        d.placesOffTheGrid = d.laterStarts = d.locates = true;
    else if (name == "locates")
        d.locates = true;
    else if (name == "nudges")
        d.nudges = true;
    else if (name == "stops")
        d.stops = true;
    else if (name == "loops")
        d.loops = true;
    else if (name == "speeds")
        d.speeds = true;
    else if (name == "stands")
        d.stands = true;
}

// What a family's host cannot write, whatever the set: Qtractor 0.9.31's tempo map holds at each of its points a
// tempo, the note it counts, a whole note halved a whole number of times (its beat type), and a meter, with no ramp
// between points, and its transport rolls at the speed of its frames.
void keepToWhatTheHostWrites (Family family, Dimensions& d)
{
    // Only Qtractor is narrowed. For every other family the set stands as drawn.
    if (family != Family::qtractor)
        return;

    d.ramps = d.speeds = false;
    // n & (n - 1) clears the lowest set bit, so it is zero only for powers of two. For example, 8
    // & 7 = 0 keeps 8, while 6 & 5 = 4 drops 6.
    d.tempoNotes.erase (
        std::remove_if (d.tempoNotes.begin(), d.tempoNotes.end(), [] (int n) { return (n & (n - 1)) != 0; }),
        d.tempoNotes.end());
}

// Declared here so dimensionsOf can call it before its definition below.
std::optional<Dimensions> setOf (const std::string& set, Family family);
} // namespace

const std::vector<std::string>& dimensionNames()
{
    static const std::vector<std::string> names {
        "meter-notes",
        "tempo-notes",
        "rates",
        "tempo-steps",
        "ramps",
        "note-only-points",
        "count-only-points",
        "meter-changes",
        "later-starts",
        "places-off-the-grid",
        "locates",
        "nudges",
        "stops",
        "loops",
        "speeds",
        "stands",
    };
    return names;
}

const std::vector<Exclusion>& exclusions()
{
    using F = Family;
    static const std::vector<Exclusion> leftOut {
        { { F::ardour },
          "a start or a locate inside a ramp in a song that changes meter into half- or whole-note beats: a loop "
          "inside a ramp after 6/16 to 3/1, started on a stand inside it, plays one sixteenth 7594 samples early in "
          "its first pass (seed 1016: kel2_song_sweep_run --set all --family ardour --seed 1016 --blocks 4095), and "
          "a start inside a ramp up in 4/1 whose end counts halves strikes two sixteenths up to 3299 samples late "
          "(seed 3534: kel2_song_sweep_run --set all --family ardour --seed 3534 --blocks 8191): 1 of 250 CI songs",
          [] (Dimensions& d) { d.longBeatsWithRamps = false; } },
    };
    return leftOut;
}

std::optional<Dimensions> dimensionsOf (const std::string& set, Family family)
{
    // The set is resolved first, including CI exclusions, and host limits are applied after. A
    // nullopt set passes straight through.
    auto d = setOf (set, family);
    if (d.has_value())
        keepToWhatTheHostWrites (family, *d);
    return d;
}

namespace
{
std::optional<Dimensions> setOf (const std::string& set, Family family)
{
    if (set == "all")
        return Dimensions {};

    if (set == "base")
        return base();

    // This is a prefix test. substr (5) drops "base+" and the rest splits on '+'. One unknown name
    // rejects the whole set rather than being skipped.
    if (set.rfind ("base+", 0) == 0)
    {
        auto d = base();
        for (const auto& name : juce::StringArray::fromTokens (juce::String (set.substr (5)), "+", ""))
        {
            const auto& names = dimensionNames();
            if (std::find (names.begin(), names.end(), name.toStdString()) == names.end())
                return std::nullopt;
            widen (d, name.toStdString());
        }
        return d;
    }

    if (set != "ci")
        return std::nullopt;

    // CI starts from every dimension. Each exclusion naming this family trims it in list order. A
    // null leaveOut drops the family from the set entirely.
    Dimensions d;
    for (const auto& exclusion : exclusions())
        if (std::find (exclusion.families.begin(), exclusion.families.end(), family) != exclusion.families.end())
        {
            if (exclusion.leaveOut == nullptr)
                return std::nullopt;
            exclusion.leaveOut (d);
        }
    return d;
}
} // namespace

const std::vector<std::vector<int>>& allBlockSizes()
{
    static const std::vector<std::vector<int>> sizes { { 1 },
                                                       { 7 },
                                                       { 64 },
                                                       { 77 },
                                                       { 256 },
                                                       { 480 },
                                                       { 500 },
                                                       { 512 },
                                                       { 1000 },
                                                       { 1024 },
                                                       { 2047 },
                                                       { 2048 },
                                                       { 4095 },
                                                       { 4096 },
                                                       { 8191 },
                                                       { 8192 },
                                                       { 13, 500, 1, 4096, 77, 2, 8192 } };
    return sizes;
}

std::vector<int> blockSizesOf (std::uint64_t seed)
{
    // The product wraps modulo 2^64, and its upper 32 bits, taken modulo the 17 entries, choose
    // the sizes. Seed 0 therefore always gets {1}.
    return allBlockSizes()[(seed * 0x9e3779b97f4a7c15ull >> 32) % allBlockSizes().size()];
}

Outcome play (const Case& c)
{
    const auto dimensions = dimensionsOf (c.set, c.family);
    // Precondition: the case's set must be one dimensionsOf accepts for its family.
    jassert (dimensions.has_value());
    auto drawn = songOf (c.seed, *dimensions);
    // The song is adapted to the family, for example Ardour's moves are mapped to frames and its
    // speed reset to 1. The buffers are therefore scaled from drawn, which still holds the
    // original speed.
    const auto song = asPlayedBy (c.family, drawn, c.blockSizes);
    const auto performance = perform (c.family, song, buffersAsPlayedBy (c.family, drawn, c.blockSizes));
    auto verdict = judge (c.family, song, performance);
    // The unadapted song is returned, so its description and seed match what reproduction prints.
    return { std::move (drawn), std::move (verdict) };
}

std::string reproduction (const Case& c, const Song& song)
{
    std::ostringstream out;
    out << "kel2_song_sweep_run --set " << c.set << " --family " << nameOf (c.family) << " --seed " << c.seed
        << " --blocks ";
    // Sizes are comma-joined, so {13, 500, 1} prints as "--blocks 13,500,1".
    for (size_t i = 0; i < c.blockSizes.size(); ++i)
        out << (i > 0 ? "," : "") << c.blockSizes[i];
    // The description follows a shell comment sign, so the line still runs as a command.
    out << "   # " << song.describe();
    return out.str();
}
} // namespace SongSweep
