#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>
#include <stdlib.h>
#include <string>

// A new folder in the temporary folder, made by mkdtemp: its name is never handed to two callers, also
// when CTest runs many test processes at once. Removed with everything in it when the object goes.
class UniqueTempFolder
{
public:
    explicit UniqueTempFolder (const char* prefix)
    {
        auto pattern = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile (juce::String (prefix) + "-XXXXXX")
                           .getFullPathName()
                           .toStdString();

        if (mkdtemp (pattern.data()) == nullptr)
            throw std::runtime_error ("no temporary folder: " + pattern);

        folder = juce::File (juce::String (pattern.c_str()));
    }

    ~UniqueTempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const { return folder; }

private:
    juce::File folder;

    JUCE_DECLARE_NON_COPYABLE (UniqueTempFolder)
};
