#include "sweep/Sweep.h"

#include <algorithm>
#include <sstream>

namespace SongSweep
{
namespace
{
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

// Each dimension as a run switches it on over the base; places off the grid with the starts and locates that land there.
void widen (Dimensions& d, const std::string& name)
{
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
        { { F::jalv, F::lv2EveryCycle },
          "an LV2 host's tempo counted in the meter's note, as the LV2 time vocabulary and jalv count it",
          [] (Dimensions& d) { d.meterNotes = { 4 }; } },
        { { F::ardour },
          "every note Ardour's tempo may count learnt, also where a point changes only the note, and from the "
          "first start",
          [] (Dimensions& d)
          {
              d.tempoNotes = { 4 };
              d.noteOnlyPoints = false;
          } },
        { { F::ardour },
          "a start or a locate exact at every place in meters of half- and whole-note beats",
          [] (Dimensions& d) {
              d.meterNotes = { 4, 8, 16 };
          } },
        { { F::ardour },
          "Ardour's bar and beat within the bar read after meter changes as the bars' own run shows",
          [] (Dimensions& d) { d.meterChanges = false; } },
        { { F::vst3, F::vst3Ticks, F::vst3Summed, F::lv2EveryCycle, F::jalv, F::ardour },
          "each sixteenth once through a steep ramp at large blocks",
          [] (Dimensions& d) { d.ramps = false; } },
        { { F::vst3, F::vst3Ticks, F::vst3Summed, F::lv2EveryCycle, F::jalv, F::ardour },
          "a host whose frames move at a speed other than 1 followed",
          [] (Dimensions& d) { d.speeds = false; } },
        { { F::vst3, F::vst3Ticks, F::vst3Summed },
          "a transport that says it plays but stands for its first blocks followed in place once it rolls on, also in "
          "blocks of a sample inside a loop of one beat (seed 1055: the rest of that beat four samples early)",
          [] (Dimensions& d) { d.stands = false; } },
        { { F::qtractor }, "Qtractor's positions read as Qtractor writes them", nullptr },
    };
    return leftOut;
}

std::optional<Dimensions> dimensionsOf (const std::string& set, Family family)
{
    if (set == "all")
        return Dimensions {};

    if (set == "base")
        return base();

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
    return allBlockSizes()[(seed * 0x9e3779b97f4a7c15ull >> 32) % allBlockSizes().size()];
}

Outcome play (const Case& c)
{
    const auto dimensions = dimensionsOf (c.set, c.family);
    jassert (dimensions.has_value());
    auto song = asPlayedBy (c.family, songOf (c.seed, *dimensions), c.blockSizes);
    const auto performance = perform (c.family, song, c.blockSizes);
    auto verdict = judge (c.family, song, performance);
    return { std::move (song), std::move (verdict) };
}

std::string reproduction (const Case& c, const Song& song)
{
    std::ostringstream out;
    out << "kel2_song_sweep_run --set " << c.set << " --family " << nameOf (c.family) << " --seed " << c.seed
        << " --blocks ";
    for (size_t i = 0; i < c.blockSizes.size(); ++i)
        out << (i > 0 ? "," : "") << c.blockSizes[i];
    out << "   # " << song.describe();
    return out.str();
}
} // namespace SongSweep
