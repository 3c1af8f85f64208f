#include "support/PrivateHome.h"
#include "support/XServerAtoms.h"
#include "sweep/RealHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fstream>
#include <iostream>

// The real-host runs' side of a family's check: writes the songs a host is to play, a file each, and compares what
// the host wrote to the LV2 logger while it played them with what the family's model writes.
//   kel2_real_host songs <family> <folder>     writes <folder>/<song>.song and prints the songs' names
//   kel2_real_host compare <family> <folder>   reads <folder>/<song>.log; exits 1 where the host and model part
int main (int argc, char** argv)
{
    using namespace SongSweep;

    const auto family = argc == 4 ? familyNamed (argv[2]) : std::nullopt;
    const std::string command = argc == 4 ? argv[1] : "";
    if (! family.has_value() || (command != "songs" && command != "compare"))
    {
        std::cerr << "usage: kel2_real_host songs|compare <family> <folder>\n";
        return 2;
    }

    const juce::File folder (juce::File::getCurrentWorkingDirectory().getChildFile (argv[3]));
    const auto songs = songsPlayedBy (*family);

    if (command == "songs")
    {
        for (const auto& song : songs)
        {
            folder.getChildFile (song.name + ".song").replaceWithText (scriptOf (*family, song), false, false, "\n");
            std::cout << song.name << "\n";
        }
        return 0;
    }

    PrivateHome home;
    createWindowManagerAtoms();
    juce::ScopedJuceInitialiser_GUI juceInit;

    auto parted = false;
    for (const auto& song : songs)
    {
        std::ifstream log (folder.getChildFile (song.name + ".log").getFullPathName().toStdString());
        const auto logged = readLog (log);
        const auto faults = compare (*family, song, logged);
        for (const auto& fault : faults)
            std::cout << "FAIL " << fault << "\n";
        std::cout << song.name << ": " << logged.size() << " positions logged, " << faults.size()
                  << " places where the model parts from the host\n";
        parted = parted || ! faults.empty();
    }
    return parted ? 1 : 0;
}
