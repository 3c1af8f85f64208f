#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <unistd.h>

// The scheduler's own count of CPU time for every thread of this process, read from /proc, and its sum
// over two readings grouped by thread name: the message thread and the audio thread apart from the rest.
namespace ThreadCpu
{
struct Usage
{
    juce::int64 nanoseconds = 0;
    juce::int64 wakeUps = 0; // voluntary context switches
};

struct Thread
{
    juce::String name;
    Usage usage;
};

using Reading = std::map<int, Thread>;

inline juce::String readLine (const juce::File& file)
{
    std::ifstream in (file.getFullPathName().toStdString());
    std::string line;
    std::getline (in, line);
    return juce::String (line);
}

inline juce::int64 voluntarySwitches (const juce::File& status)
{
    std::ifstream in (status.getFullPathName().toStdString());
    const std::string key = "voluntary_ctxt_switches:";

    for (std::string line; std::getline (in, line);)
        if (line.rfind (key, 0) == 0)
            return juce::String (line.substr (key.size())).trim().getLargeIntValue();

    return 0;
}

inline Reading read()
{
    Reading reading;
    const auto processId = (int) getpid();

    for (const auto& entry :
         juce::RangedDirectoryIterator (juce::File ("/proc/self/task"), false, "*", juce::File::findDirectories))
    {
        const auto task = entry.getFile();
        const auto id = task.getFileName().getIntValue();
        Thread thread;
        thread.name = id == processId ? juce::String ("message thread") : readLine (task.getChildFile ("comm"));
        thread.usage.nanoseconds =
            readLine (task.getChildFile ("schedstat")).upToFirstOccurrenceOf (" ", false, false).getLargeIntValue();
        thread.usage.wakeUps = voluntarySwitches (task.getChildFile ("status"));
        reading[id] = thread;
    }

    return reading;
}

// Host and plug-in each run JUCE, so both have a "JUCE Timer" thread: a thread that was not there before the
// plug-in loaded but shares its name with one that was gets the suffix, so that each side counts apart.
inline void markLaterNamesakes (Reading& reading, const Reading& beforeLoading, const juce::String& suffix)
{
    for (auto& [id, thread] : reading)
    {
        const auto& name = thread.name;
        const auto namesake = std::any_of (beforeLoading.begin(), beforeLoading.end(),
                                           [&name] (const auto& earlier) { return earlier.second.name == name; });

        if (beforeLoading.count (id) == 0 && namesake)
            thread.name << suffix;
    }
}

// A thread started between the readings counts from zero; one ended between them is lost.
inline std::map<juce::String, Usage> byName (const Reading& before, const Reading& after)
{
    std::map<juce::String, Usage> groups;

    for (const auto& [id, thread] : after)
    {
        const auto earlier = before.find (id);
        const auto start = earlier == before.end() ? Usage {} : earlier->second.usage;
        auto& group = groups[thread.name];
        group.nanoseconds += thread.usage.nanoseconds - start.nanoseconds;
        group.wakeUps += thread.usage.wakeUps - start.wakeUps;
    }

    return groups;
}
} // namespace ThreadCpu
