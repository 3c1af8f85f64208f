#include "editor/OrvSystemOpener.h"

OrvSystemOpener::~OrvSystemOpener() { forgetFinished(); }

juce::StringArray OrvSystemOpener::commandFor (const juce::String& target) { return { "xdg-open", target }; }

bool OrvSystemOpener::open (const juce::String& target)
{
    if (target.isEmpty())
        return false;

#if JUCE_LINUX || JUCE_BSD
    forgetFinished();

    auto process = std::make_unique<juce::ChildProcess>();

    if (! process->start (commandFor (target), 0))
        return false;

    launched.add (process.release());
    return true;
#else
    if (juce::File::isAbsolutePath (target))
        return juce::File (target).startAsProcess();

    return juce::URL (target).launchInDefaultBrowser();
#endif
}

void OrvSystemOpener::forgetFinished()
{
    for (int i = launched.size(); --i >= 0;)
        if (! launched.getUnchecked (i)->isRunning())
            launched.remove (i);
}
