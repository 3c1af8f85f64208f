#pragma once

#include <juce_events/juce_events.h>

#include <memory>

namespace juce
{
// JUCE's own dispatch step of the message loop; the plug-in build permits no modal loops.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

// Runs the message loop for a while, so that timers and asynchronous callbacks fire in a test.
inline void pumpMessages (int milliseconds)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

    while (juce::Time::getMillisecondCounter() < end)
        if (! juce::dispatchNextMessageOnSystemQueue (true))
            juce::Thread::sleep (1);
}

// Runs the message loop until done() holds or maxMilliseconds have passed: what the message thread does
// takes longer on a loaded machine or under a sanitizer. Gives done()'s last answer.
template <typename Condition>
bool pumpMessagesUntil (Condition done, int maxMilliseconds = 10000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;

    while (! done() && juce::Time::getMillisecondCounter() < end)
        pumpMessages (5);

    return done();
}

// Waits, without running the message loop, until done() holds or maxMilliseconds have passed: for a thread that
// waits on the message thread. Gives done()'s last answer.
template <typename Condition>
bool waitWithoutMessages (Condition done, int maxMilliseconds = 20000)
{
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) maxMilliseconds;
    while (! done() && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (1);
    return done();
}

// Runs the message loop until a timer of the given delay, started now, has fired, or maxMilliseconds more
// have passed. Timers of one delay fire in the order they were started, so one that the code under test
// started before this call (a component's delayed restore, say) has fired by then, however late.
inline bool pumpMessagesPastDelay (int delayMilliseconds, int maxMilliseconds = 10000)
{
    auto fired = std::make_shared<bool> (false);
    juce::Timer::callAfterDelay (delayMilliseconds, [fired] { *fired = true; });
    return pumpMessagesUntil ([fired] { return *fired; }, delayMilliseconds + maxMilliseconds);
}
