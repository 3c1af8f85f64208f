#pragma once

#include <juce_core/juce_core.h>

// Opens a folder in the file browser or a link in the web browser, for every page.
// - open (target): on Linux starts xdg-open with the target as its own argument, never through a shell,
//   so no character of a folder name is ever run; the program starts detached in a session of its own,
//   with none of the host's descriptors, and is reaped by the system, not by the host.
// - openFolder (setting): the folder named by a folder setting (an absolute path), or why not.
class OrvSystemOpener
{
public:
    enum class FolderOpening
    {
        notSet,
        notFound,
        opened,
        failed
    };

    static juce::StringArray commandFor (const juce::String& target);

    static bool open (const juce::String& target);

    static FolderOpening openFolder (const juce::String& folderSetting);
};
