#pragma once

#include "support/UniqueTempFolder.h"

#include <cstdlib>

// The plug-in reads and writes the user's settings file and preset folders; a test run keeps them in a
// folder of its own, removed when the run ends.
class PrivateHome
{
public:
    PrivateHome()
    {
        setenv ("XDG_CONFIG_HOME", home.get().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.get().getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    }

private:
    UniqueTempFolder home { "kel2-home" };
};
