#include "sweep/RealHost.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

namespace SongSweep
{
namespace
{
constexpr auto notGiven = std::numeric_limits<double>::quiet_NaN();

// A float's relative precision: what a host that writes its beat and tempo as floats may be off by.
constexpr double floatPrecision = 0x1.0p-24;

// The period the JACK server of the runs on JACK cycles in.
constexpr int jackPeriod = 256;

// The tests' JACK master gives jalv its beat within the bar in ticks of a billionth of a beat, cut off below.
constexpr double jackMasterTick = 1.0e-9;

HostSong playedFrom (Family family, const std::string& name, double rate, std::vector<Tempo> tempos,
                     std::vector<Meter> meters, double fromPpq, double toPpq, int blockSize)
{
    Song song;
    song.rate = rate;
    song.tempos = std::move (tempos);
    song.meters = std::move (meters);
    song.moves = { { 0, Move::Kind::playFrom, fromPpq } };

    auto transport = transportOf (family, song);
    transport.locate (toPpq);
    const auto end = transport.getTimeInSamples();
    transport.locate (fromPpq);
    song.length = end - transport.getTimeInSamples();
    return { name + "-" + std::to_string (blockSize), song, blockSize, toPpq };
}

// Tempos and rates where places fall between samples, with points that change only the note the tempo counts, at a
// block size of Ardour's default and one of its largest.
std::vector<HostSong> ardourSongs()
{
    const auto eighth = quartersOfNote (8), half = quartersOfNote (2), sixteenth = quartersOfNote (16);
    std::vector<HostSong> songs;

    for (const auto blockSize : { 1024, 4096 })
    {
        songs.push_back (playedFrom (Family::ardour, "eighths-from-beat-8-108-48k", 48000.0,
                                     { { 0.0, 108.0 }, { 8.0, 54.0, false, eighth } }, { { 0.0, 4, 4 } }, 1.25, 16.0,
                                     blockSize));
        songs.push_back (playedFrom (Family::ardour, "two-two-110-44k", 44100.0, { { 0.0, 110.0 } }, { { 0.0, 2, 2 } },
                                     3.0, 19.0, blockSize));
        songs.push_back (playedFrom (Family::ardour, "three-four-137.5-to-110-then-halves-44k", 44100.0,
                                     { { 0.0, 137.5 }, { 12.0, 110.0 }, { 21.0, 220.0, false, half } },
                                     { { 0.0, 3, 4 } }, 5.25, 30.0, blockSize));
        songs.push_back (playedFrom (Family::ardour, "six-eight-137.5-eighths-then-quarters-48k", 48000.0,
                                     { { 0.0, 68.75, false, eighth }, { 9.0, 137.5 } }, { { 0.0, 6, 8 } }, 0.75, 18.0,
                                     blockSize));
    }

    // Tempo points inside blocks that hold a beat before them, where Ardour writes a position at the point too.
    songs.push_back (playedFrom (Family::ardour, "six-eight-400-eighths-to-300-44k", 44100.0,
                                 { { 0.0, 200.0, false, eighth }, { 13.0, 150.0, false, eighth } }, { { 0.0, 6, 8 } },
                                 0.0, 24.0, 8192));

    // Ramps up and down over 16 beats, one started inside the ramp, whose places Ardour's map works out along the ramp.
    songs.push_back (playedFrom (Family::ardour, "ramp-60-to-200-from-inside-48k", 48000.0,
                                 { { 0.0, 60.0, true }, { 16.0, 200.0 } }, { { 0.0, 4, 4 } }, 5.5, 20.0, 1024));
    songs.push_back (playedFrom (Family::ardour, "ramp-200-to-60-from-beat-8-44k", 44100.0,
                                 { { 0.0, 200.0 }, { 8.0, 200.0, true }, { 24.0, 60.0 } }, { { 0.0, 4, 4 } }, 2.0, 28.0,
                                 4096));
    // A ramp counted in sixteenths, 240 to 800 a minute, started inside it and played past its end.
    songs.push_back (playedFrom (Family::ardour, "ramp-sixteenths-240-to-800-from-inside-48k", 48000.0,
                                 { { 0.0, 60.0, true, sixteenth }, { 16.0, 200.0, false, sixteenth } },
                                 { { 0.0, 4, 4 } }, 5.5, 20.0, 1024));
    return songs;
}

// A song on a JACK transport whose timebase master counts the meter's notes: from a place inside a bar, at one tempo
// up to a frame a little more than two seconds on, at another from there, a few beats on; each tempo in the meter's
// notes a minute, as the master takes it.
HostSong jalvSong (const std::string& name, Meter meter, double firstCount, double secondCount, double fromPpq)
{
    constexpr double rate = 48000.0;
    // Off the cycles' edges, so that the change falls inside a cycle.
    constexpr juce::int64 changeAfter = 120077;
    constexpr double beatsAfterTheChange = 6.0;
    const auto note = quartersOfNote (meter.denominator);

    const auto first = firstCount * note;
    const auto from = std::llround (fromPpq * 60.0 * rate / first);
    const auto changePpq = (double) (from + changeAfter) * first / (60.0 * rate);
    return playedFrom (Family::jalv, name, rate,
                       { { 0.0, first, false, note }, { changePpq, secondCount * note, false, note } }, { meter },
                       fromPpq, changePpq + beatsAfterTheChange, jackPeriod);
}

// Meters of eighths and halves, each with a tempo change and a start inside a bar; and meters that change while the
// transport rolls, from a start inside a bar, into another note, where the tempo in the meter's notes changes with
// it, and into the same note, where it does not, with a tempo change inside a bar between them; at 44.1 kHz where
// the places fall between samples, a tempo change on a meter change whose count of the meter's notes stays; and a
// ramp, where the master's tempo changes in every cycle, into a meter change.
std::vector<HostSong> jalvSongs()
{
    return { jalvSong ("six-eight-240-to-180-eighths", { 0.0, 6, 8 }, 240.0, 180.0, 4.25),
             jalvSong ("seven-eight-150-to-300-eighths", { 0.0, 7, 8 }, 150.0, 300.0, 5.5),
             jalvSong ("two-two-60-to-45-halves", { 0.0, 2, 2 }, 60.0, 45.0, 5.0),
             jalvSong ("three-two-45-to-60-halves", { 0.0, 3, 2 }, 45.0, 60.0, 7.5),
             playedFrom (Family::jalv, "four-four-six-eight-two-two-three-two-120-to-90-48k", 48000.0,
                         { { 0.0, 120.0 }, { 12.25, 90.0 } },
                         { { 0.0, 4, 4 }, { 8.0, 6, 8 }, { 14.0, 2, 2 }, { 22.0, 3, 2 } }, 5.5, 30.0, jackPeriod),
             playedFrom (Family::jalv, "three-four-seven-eight-two-two-150-to-75-44k", 44100.0,
                         { { 0.0, 150.0 }, { 6.0, 75.0 } }, { { 0.0, 3, 4 }, { 6.0, 7, 8 }, { 13.0, 2, 2 } }, 1.75,
                         19.0, jackPeriod),
             playedFrom (Family::jalv, "ramp-90-to-150-into-six-eight-48k", 48000.0,
                         { { 0.0, 90.0 }, { 4.0, 90.0, true }, { 12.0, 150.0 } }, { { 0.0, 4, 4 }, { 12.0, 6, 8 } },
                         2.5, 18.0, jackPeriod) };
}

// Qtractor in meters of quarters, eighths and halves, and through meter changes, each played from the song's start
// to a bar line, some at tempos and rates where its beats fall between samples.
std::vector<HostSong> qtractorSongs()
{
    struct Played
    {
        const char* name;
        double rate, bpm;
        std::vector<Meter> meters;
        double toPpq;
    };

    const std::vector<Played> played {
        { "four-four-120-48k", 48000.0, 120.0, { { 0.0, 4, 4 } }, 16.0 },
        { "six-eight-137.5-44k", 44100.0, 137.5, { { 0.0, 6, 8 } }, 12.0 },
        { "two-two-110-44k", 44100.0, 110.0, { { 0.0, 2, 2 } }, 16.0 },
        { "four-four-to-three-four-120-48k", 48000.0, 120.0, { { 0.0, 4, 4 }, { 4.0, 3, 4 } }, 13.0 },
        { "two-four-to-seven-four-150-48k", 48000.0, 150.0, { { 0.0, 2, 4 }, { 4.0, 7, 4 } }, 25.0 },
        { "three-four-to-five-four-to-two-four-137.5-44k",
          44100.0,
          137.5,
          { { 0.0, 3, 4 }, { 3.0, 5, 4 }, { 8.0, 2, 4 } },
          14.0 },
        { "six-eight-to-two-four-120-48k", 48000.0, 120.0, { { 0.0, 6, 8 }, { 3.0, 2, 4 } }, 11.0 },
    };

    std::vector<HostSong> songs;
    for (const auto& [name, rate, bpm, meters, toPpq] : played)
        songs.push_back (playedFrom (Family::qtractor, name, rate, { { 0.0, bpm } }, meters, 0.0, toPpq, jackPeriod));
    return songs;
}

// The fields of a position the model wrote, as an LV2 host writes them: the patched wrapper's reading undone.
LoggedPosition fieldsOf (Family family, const WrittenPosition& written)
{
    const auto& info = written.info;
    const auto meter = info.getTimeSignature().orFallback (juce::AudioPlayHead::TimeSignature {});
    const auto perBeat = 4.0 / meter.denominator;
    const auto ppq = info.getPpqPosition().orFallback (notGiven);
    const auto barStart = info.getPpqPositionOfLastBarStart().orFallback (notGiven);

    return { written.sample, (double) info.getTimeInSamples().orFallback (juce::int64 {}),
             info.getIsPlaying() ? 1.0 : 0.0, info.getBarCount().hasValue() ? (double) *info.getBarCount() : notGiven,
             // Only Qtractor writes time:beat, which the wrapper takes for the song's beat.
             family == Family::qtractor ? ppq / perBeat : notGiven, (ppq - barStart) / perBeat,
             (double) meter.denominator, (double) meter.numerator, info.getBpm().orFallback (notGiven) };
}

// Each block's last position, by the block's start from the run's first block.
std::map<juce::int64, LoggedPosition> lastOfEachBlock (const std::vector<LoggedPosition>& positions,
                                                       juce::int64 firstRun, juce::int64 length)
{
    std::map<juce::int64, LoggedPosition> blocks;
    for (const auto& position : positions)
        if (position.run >= firstRun && position.run - firstRun < length)
            blocks.insert_or_assign (position.run - firstRun, position);
    return blocks;
}

// The blocks a host said it rolled in but stood where it started: Ardour does so for a cycle or none, as its threads
// meet when it is asked to roll.
int blocksStoodAtTheStart (std::vector<LoggedPosition>::const_iterator rolls,
                           std::vector<LoggedPosition>::const_iterator end, int blockSize)
{
    int stood = 0;
    for (auto next = rolls + 1; next != end && next->run == rolls->run + (stood + 1) * (juce::int64) blockSize
         && next->speed != 0.0 && next->frame == rolls->frame;
         ++next)
        ++stood;
    return stood;
}

struct Field
{
    const char* name;
    double host, model, tolerance;
};

// How exactly a host writes the beat within the bar, in the meter's beats.
double beatInBarResolution (Family family, double perBeat)
{
    return family == Family::jalv ? jackMasterTick : resolutionInQuarters (family) / perBeat;
}

bool agree (const Field& field)
{
    if (std::isnan (field.host) || std::isnan (field.model))
        return std::isnan (field.host) && std::isnan (field.model);
    return std::abs (field.host - field.model) <= field.tolerance;
}

std::vector<Field> fieldsToCompare (Family family, const LoggedPosition& host, const LoggedPosition& model)
{
    const auto perBeat = 4.0 / model.beatUnit;
    const auto floatOff = [] (double value) { return std::abs (value) * floatPrecision; };

    return { { "frame", host.frame, model.frame, 0.0 },
             { "speed", host.speed, model.speed, 0.0 },
             { "bar", host.bar, model.bar, 0.0 },
             { "beat", host.beat, model.beat, 0.0 },
             { "barBeat", host.barBeat, model.barBeat,
               beatInBarResolution (family, perBeat) + floatOff (host.barBeat) },
             { "beatUnit", host.beatUnit, model.beatUnit, 0.0 },
             { "beatsPerBar", host.beatsPerBar, model.beatsPerBar, 0.0 },
             { "beatsPerMinute", host.bpm, model.bpm, floatOff (host.bpm) } };
}
} // namespace

std::vector<HostSong> songsPlayedBy (Family family)
{
    switch (family)
    {
        case Family::ardour: return ardourSongs();
        case Family::jalv: return jalvSongs();
        case Family::qtractor: return qtractorSongs();
        case Family::vst3:
        case Family::vst3Ticks:
        case Family::vst3Summed:
        case Family::lv2EveryCycle:
        case Family::noBeat: break;
    }
    return {};
}

std::string scriptOf (Family family, const HostSong& hostSong)
{
    const auto& song = hostSong.song;
    std::ostringstream out;
    out.precision (17);
    out << "rate " << song.rate << "\nblock " << hostSong.blockSize << "\n";
    auto transport = transportOf (family, song);
    const auto frameOf = [&transport] (double ppq)
    {
        transport.locate (ppq);
        return transport.getTimeInSamples();
    };

    for (const auto& tempo : song.tempos)
        out << "tempo " << tempo.ppq << " " << tempo.bpm / tempo.note << " " << std::llround (4.0 / tempo.note) << " "
            << (tempo.rampsToNext ? 1 : 0) << " " << frameOf (tempo.ppq) << "\n";
    for (const auto& meter : song.meters)
        out << "meter " << meter.ppq << " " << meter.numerator << " " << meter.denominator << " " << frameOf (meter.ppq)
            << "\n";
    out << "play " << song.moves.front().ppq << " " << hostSong.toPpq << " " << frameOf (song.moves.front().ppq) << " "
        << frameOf (hostSong.toPpq) << "\n";
    return out.str();
}

std::vector<LoggedPosition> readLog (std::istream& log)
{
    std::vector<LoggedPosition> positions;
    juce::int64 run = 0;
    std::string line;

    // The logger's file is padded with NULs past what it wrote.
    while (std::getline (log, line) && line.front() != '\0')
    {
        std::istringstream words (line);
        std::string kind;
        words >> kind;
        if (kind == "block")
            words >> run;
        else if (kind == "position")
        {
            LoggedPosition p { run, 0, 0, 0, 0, 0, 0, 0, 0 };
            std::string value[8];
            for (auto& v : value)
                words >> v;
            double* fields[] = { &p.frame, &p.speed, &p.bar, &p.beat, &p.barBeat, &p.beatUnit, &p.beatsPerBar, &p.bpm };
            for (size_t i = 0; i < 8; ++i)
                *fields[i] = value[i] == "nan" ? notGiven : std::stod (value[i]);
            positions.push_back (p);
        }
    }
    return positions;
}

std::vector<LoggedPosition> modelledPositions (Family family, const HostSong& hostSong, int blocksStood)
{
    const auto blocks = std::vector { hostSong.blockSize };
    auto song = asPlayedBy (family, hostSong.song, blocks);
    if (blocksStood > 0)
    {
        song.moves.insert (song.moves.begin() + 1,
                           { { 0, Move::Kind::stand, 0.0 },
                             { (juce::int64) blocksStood * hostSong.blockSize, Move::Kind::rollOn, 0.0 } });
        std::stable_sort (song.moves.begin(), song.moves.end(),
                          [] (const Move& a, const Move& b) { return a.sample < b.sample; });
    }

    std::vector<LoggedPosition> modelled;
    for (const auto& written : perform (family, song, blocks).positions)
        modelled.push_back (fieldsOf (family, written));
    return modelled;
}

std::vector<std::string> compare (Family family, const HostSong& hostSong, const std::vector<LoggedPosition>& logged)
{
    const auto& song = hostSong.song;
    std::vector<std::string> faults;
    const auto fault = [&] (juce::int64 sample, double frame, const std::string& what)
    {
        std::ostringstream out;
        out.precision (10);
        out << hostSong.name << ", block at sample " << sample << " (frame " << frame << "): " << what;
        faults.push_back (out.str());
    };

    const auto rolls = std::find_if (logged.begin(), logged.end(), [] (const auto& p) { return p.speed != 0.0; });
    if (rolls == logged.end())
        return { hostSong.name + ": the host never rolled" };

    const auto modelled =
        modelledPositions (family, hostSong, blocksStoodAtTheStart (rolls, logged.end(), hostSong.blockSize));
    const auto host = lastOfEachBlock (logged, rolls->run, song.length);
    const auto model = lastOfEachBlock (modelled, 0, song.length);

    for (const auto& [sample, h] : host)
        if (model.count (sample) == 0)
            fault (sample, h.frame, "the host writes a position the model does not");

    for (const auto& [sample, m] : model)
    {
        const auto found = host.find (sample);
        if (found == host.end())
        {
            fault (sample, m.frame, "the model writes a position the host does not");
            continue;
        }

        for (const auto& field : fieldsToCompare (family, found->second, m))
            if (! agree (field))
            {
                std::ostringstream what;
                what.precision (17);
                what << field.name << " host " << field.host << ", model " << field.model;
                fault (sample, m.frame, what.str());
            }
    }
    return faults;
}
} // namespace SongSweep
