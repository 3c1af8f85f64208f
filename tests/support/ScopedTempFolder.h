#pragma once

#include <juce_core/juce_core.h>

// A folder of this test's own under the temporary folder, removed with everything in it.
class ScopedTempFolder
{
public:
    explicit ScopedTempFolder (const juce::String& prefix)
        : folder (juce::File::createTempFile (prefix))
    {
        folder.createDirectory();
    }

    ~ScopedTempFolder() { folder.deleteRecursively(); }

    const juce::File& get() const noexcept { return folder; }

    juce::File file (const juce::String& relativePath, const juce::String& content = "x") const
    {
        const auto f = folder.getChildFile (relativePath);
        f.getParentDirectory().createDirectory();
        f.replaceWithText (content, false, false, "\n");
        return f;
    }

private:
    juce::File folder;
};
