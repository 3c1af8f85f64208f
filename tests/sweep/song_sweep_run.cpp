/*
 * Plays every chosen family over a run of seeds and tallies, per family, the cases, the failing
 * cases, the notes, the faults by kind and the first failing seed. Each case is a set name, a
 * family, a seed and block sizes, and `play` returns the song with its verdict. A failing case is
 * printed with the line that replays it. A single-seed run prints its case even when it passes. A
 * table of the counts ends the run.
 */
#include "support/PrivateHome.h"
#include "support/XServerAtoms.h"
#include "sweep/Sweep.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>
#include <map>

// A long run of the sweep, or one case replayed: prints every failing case with the line that replays it, and the
// counts of cases, notes and faults by family and kind.
//   kel2_song_sweep_run [--set all|ci|base|base+<dimension>] [--family <name>|all] [--first <seed>] [--seeds <count>]
//                       [--seed <seed>] [--blocks <size>,<size>...]
namespace
{
// Splits a comma list into block sizes: "256,1024" gives {256, 1024}, and a token that is not a
// number reads as 0.
std::vector<int> sizesFrom (const std::string& text)
{
    std::vector<int> sizes;
    for (const auto& size : juce::StringArray::fromTokens (juce::String (text), ",", ""))
        sizes.push_back (size.getIntValue());
    return sizes;
}

// The tallies for one family. `faults` holds only the kinds seen, so a kind with no entry means
// zero. Seeds rise, so `firstFailing` is the lowest failing seed.
struct Counts
{
    size_t cases = 0, failing = 0, notes = 0;
    std::map<SongSweep::Fault::Kind, size_t> faults;
    std::optional<std::uint64_t> firstFailing;
};
} // namespace

int main (int argc, char** argv)
{
    using namespace SongSweep;

    // Defaults the arguments may override. Arguments are read as flag-value pairs, so a lone
    // trailing flag is dropped and a repeated flag keeps its last value.
    std::map<std::string, std::string> options {
        { "--set", "all" }, { "--family", "all" }, { "--first", "1" }, { "--seeds", "20" }
    };
    for (int i = 1; i + 1 < argc; i += 2)
        options[argv[i]] = argv[i + 1];

    std::vector<Family> families;
    if (options["--family"] == "all")
        families = allFamilies();
    else if (const auto family = familyNamed (options["--family"]))
        families = { *family };
    else
    {
        std::cerr << "no family " << options["--family"] << "\n";
        return 2;
    }

    auto first = std::stoull (options["--first"]);
    auto count = std::stoull (options["--seeds"]);
    // `--seed` replays one case, overriding `--first` and `--seeds`.
    if (options.count ("--seed") > 0)
    {
        first = std::stoull (options["--seed"]);
        count = 1;
    }

    PrivateHome home;
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juceInit;

    std::map<Family, Counts> counts;
    for (const auto family : families)
    {
        // A family the set holds no songs for gets no entry in `counts`, so it has no row in the
        // table.
        if (! dimensionsOf (options["--set"], family).has_value())
        {
            std::cout << nameOf (family) << ": the set " << options["--set"] << " holds no songs for it\n";
            continue;
        }

        // Seeds run from first to first + count - 1: the defaults give 1 to 20.
        for (auto seed = first; seed < first + count; ++seed)
        {
            // `--blocks` gives every seed the same block sizes; without it each seed draws its
            // own.
            const Case sweepCase { options["--set"], family, seed,
                                   options.count ("--blocks") > 0 ? sizesFrom (options["--blocks"])
                                                                  : blockSizesOf (seed) };
            const auto outcome = play (sweepCase);
            auto& c = counts[family];
            ++c.cases;
            c.notes += outcome.verdict.notes;

            if (! outcome.verdict.faults.empty())
            {
                ++c.failing;
                if (! c.firstFailing.has_value())
                    c.firstFailing = seed;
                for (const auto& fault : outcome.verdict.faults)
                    ++c.faults[fault.kind];
                std::cout << "FAIL " << outcome.verdict.describe() << "\n  " << reproduction (sweepCase, outcome.song)
                          << "\n";
            }
            else if (count == 1)
            {
                std::cout << "PASS " << outcome.verdict.describe() << "\n  " << reproduction (sweepCase, outcome.song)
                          << "\n";
            }
        }
    }

    std::cout << "\nset " << options["--set"] << ", seeds " << first << " to " << first + count - 1 << "\n";
    std::cout << "family            cases  failing    notes     lost    twice      off  first failing seed\n";
    for (const auto& [family, c] : counts)
    {
        std::cout << juce::String (nameOf (family)).paddedRight (' ', 16) << juce::String (c.cases).paddedLeft (' ', 7)
                  << juce::String (c.failing).paddedLeft (' ', 9) << juce::String (c.notes).paddedLeft (' ', 9);
        // The map is const here, so a missing kind is read as 0 rather than through `operator[]`.
        for (const auto kind : { Fault::Kind::lost, Fault::Kind::twice, Fault::Kind::off })
            std::cout << juce::String (c.faults.count (kind) > 0 ? c.faults.at (kind) : 0).paddedLeft (' ', 9);
        std::cout << "  " << (c.firstFailing.has_value() ? std::to_string (*c.firstFailing) : "-") << "\n";
    }

    return 0;
}
