#pragma once

#include "support/RemovedOnSignal.h"
#include "support/UniqueTempFolder.h"

#include <cstdlib>
#include <optional>
#include <string>

// The plug-in reads and writes the user's settings file and preset folders; a test run keeps them in a
// folder of its own, removed when the run ends. The folders named before come back then, so that nothing
// made later (the plug-in makes its default preset folders) lands in a folder already removed. A signal that ends
// the process removes the folder too.
class PrivateHome
{
public:
    PrivateHome()
    {
        removal.hold (home.get());
        setenv ("XDG_CONFIG_HOME", home.get().getChildFile ("config").getFullPathName().toRawUTF8(), 1);
        setenv ("XDG_DATA_HOME", home.get().getChildFile ("data").getFullPathName().toRawUTF8(), 1);
    }

    ~PrivateHome()
    {
        restore ("XDG_CONFIG_HOME", previousConfig);
        restore ("XDG_DATA_HOME", previousData);
    }

private:
    static std::optional<std::string> current (const char* name)
    {
        const auto* value = std::getenv (name);
        return value != nullptr ? std::optional<std::string> (value) : std::nullopt;
    }

    static void restore (const char* name, const std::optional<std::string>& value)
    {
        if (value.has_value())
            setenv (name, value->c_str(), 1);
        else
            unsetenv (name);
    }

    const std::optional<std::string> previousConfig = current ("XDG_CONFIG_HOME");
    const std::optional<std::string> previousData = current ("XDG_DATA_HOME");
    // Held until the folder has gone with its owner.
    RemovedOnSignal removal;
    UniqueTempFolder home { "kel2-home" };

    JUCE_DECLARE_NON_COPYABLE (PrivateHome)
};
