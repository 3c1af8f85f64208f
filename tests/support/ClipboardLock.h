#pragma once

#include <juce_core/juce_core.h>

// The X clipboard is one for every test process on the display: a test that writes and then reads it holds
// this lock meanwhile, so that a test in another process cannot write in between.
class ClipboardLock
{
public:
    ClipboardLock()
        : lock ("kel2_clipboard_" + juce::SystemStats::getEnvironmentVariable ("DISPLAY", {}).retainCharacters ("0123456789"))
    {
        lock.enter();
    }

    ~ClipboardLock() { lock.exit(); }

private:
    juce::InterProcessLock lock;

    JUCE_DECLARE_NON_COPYABLE (ClipboardLock)
};
