#pragma once

#include <juce_core/juce_core.h>

// Opens a folder in the file browser or a link in the web browser. On Linux it starts xdg-open with the
// target as its own argument, never through a shell, so no character of a folder name is ever run.
class OrvSystemOpener
{
public:
    OrvSystemOpener() = default;
    ~OrvSystemOpener();

    static juce::StringArray commandFor (const juce::String& target);

    bool open (const juce::String& target);

private:
    void forgetFinished();

    // Kept until they end, so that each one is waited for and leaves no zombie behind.
    juce::OwnedArray<juce::ChildProcess> launched;

    JUCE_DECLARE_NON_COPYABLE (OrvSystemOpener)
};
