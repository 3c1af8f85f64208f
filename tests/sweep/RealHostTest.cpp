#include "sweep/RealHost.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

// A real host's log compared with its family's model: a log of what the model writes agrees with it, and each way a
// host may part from the model is named with the song, the frame and the field.
using namespace SongSweep;

namespace
{
// The logger's lines for the positions, their blocks from a run's sample on, after a position written while the
// transport stood where it was to start, and the NULs the logger's file is padded with.
std::string logOf (const std::vector<LoggedPosition>& positions, juce::int64 firstRun)
{
    std::ostringstream out;
    out.precision (17);
    const auto line = [&out] (const LoggedPosition& p)
    {
        out << "position " << p.frame << " " << p.speed << " " << p.bar << " " << p.beat << " " << p.barBeat << " "
            << p.beatUnit << " " << p.beatsPerBar << " " << p.bpm << "\n";
    };

    auto standing = positions.front();
    standing.speed = 0.0;
    out << "block 0\n";
    line (standing);

    for (const auto& p : positions)
    {
        out << "block " << firstRun + p.run << "\n";
        line (p);
    }
    out << std::string (16, '\0');
    return out.str();
}

std::vector<std::string> compared (const HostSong& song, const std::vector<LoggedPosition>& positions)
{
    std::istringstream log (logOf (positions, 8192));
    return compare (Family::ardour, song, readLog (log));
}
} // namespace

TEST (RealHost, ComparingNamesTheSongFrameAndFieldWhereAHostPartsFromItsModel)
{
    const auto song = songsPlayedBy (Family::ardour).front();
    const auto modelled = modelledPositions (Family::ardour, song);
    ASSERT_GT (modelled.size(), 100u);
    EXPECT_TRUE (compared (song, modelled).empty());

    constexpr size_t changed = 40;
    const auto frameNamed = " (frame " + std::to_string ((juce::int64) modelled[changed].frame) + "): ";

    const std::vector<std::pair<std::string, std::function<void (std::vector<LoggedPosition>&)>>> partings {
        { "frame host", [] (auto& p) { p[changed].frame += 1.0; } },
        { "speed host", [] (auto& p) { p[changed].speed = 0.0; } },
        { "bar host", [] (auto& p) { p[changed].bar += 1.0; } },
        { "barBeat host", [] (auto& p) { p[changed].barBeat += 2.0 / 1920.0; } },
        { "beatUnit host", [] (auto& p) { p[changed].beatUnit = 8.0; } },
        { "beatsPerBar host", [] (auto& p) { p[changed].beatsPerBar = 3.0; } },
        { "beatsPerMinute host", [] (auto& p) { p[changed].bpm *= 1.0001; } },
        { "beat host", [] (auto& p) { p[changed].beat = 1.0; } },
        { "the model writes a position the host does not",
          [] (auto& p) { p.erase (p.begin() + (std::ptrdiff_t) changed); } },
    };

    for (const auto& [named, part] : partings)
    {
        auto positions = modelled;
        part (positions);
        const auto faults = compared (song, positions);
        ASSERT_EQ (faults.size(), 1u) << named;
        EXPECT_EQ (faults.front().rfind (song.name + ", ", 0), 0u) << faults.front();
        EXPECT_NE (faults.front().find (frameNamed + named), std::string::npos) << faults.front();
    }
}

TEST (RealHost, AHostThatStandsWhereItStartsIsHeldAgainstAModelThatStandsAsLong)
{
    // Ardour may stand a cycle where it is asked to roll, or not, as its threads meet.
    const auto song = songsPlayedBy (Family::ardour).front();
    for (const auto blocksStood : { 1, 2 })
    {
        const auto positions = modelledPositions (Family::ardour, song, blocksStood);
        ASSERT_EQ (positions[0].frame, positions[(size_t) blocksStood].frame);
        ASSERT_NE (positions[0].frame, positions[(size_t) blocksStood + 1].frame);
        const auto faults = compared (song, positions);
        EXPECT_TRUE (faults.empty()) << blocksStood << " blocks stood: " << faults.front();
    }
}
