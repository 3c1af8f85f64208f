#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

// A thread of its own that the audio thread wakes without a lock or an allocation (one byte into a
// non-blocking pipe, and only when no wake is pending); it then runs the handler once. The handler runs
// on this thread, never on the waker's.
class OrvWakeThread : private juce::Thread
{
public:
    explicit OrvWakeThread (std::function<void()> onWake);
    ~OrvWakeThread() override;

    // Any thread.
    void wake() noexcept;

    // Ends the thread; no handler runs afterwards. Message thread.
    void stop();

private:
    void run() override;

    std::function<void()> handler;
    int pipeEnds[2] { -1, -1 };
    std::atomic<bool> wakePending { false };

    JUCE_DECLARE_NON_COPYABLE (OrvWakeThread)
};
