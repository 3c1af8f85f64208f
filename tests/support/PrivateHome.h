#pragma once

#include <juce_core/juce_core.h>

#include <cstdlib>

// The plug-in reads and writes the user's settings file and preset folders; a test run keeps them in a
// folder of its own, removed when the run ends.
class PrivateHome
{
public:
    PrivateHome()
        : home (juce::File::createTempFile ("kel2_home"))
    {
        home.createDirectory();
        setenv ("XDG_CONFIG_HOME", home.getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    }

    ~PrivateHome() { home.deleteRecursively(); }

private:
    juce::File home;
};
