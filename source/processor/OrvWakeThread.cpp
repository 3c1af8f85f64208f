/*
 * Runs a handler on a high-priority thread of its own, woken through a pipe. wake writes one byte
 * unless a wake is already pending; run waits on the read end, drains it, clears the pending flag
 * and calls the handler. stop marks the thread to exit and wakes it so its wait returns.
 */
#include "processor/OrvWakeThread.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

OrvWakeThread::OrvWakeThread (std::function<void()> onWake)
    : juce::Thread ("ORV-KEL2 wake")
    , handler (std::move (onWake))
{
    if (pipe (pipeEnds) != 0)
    {
        // Without a pipe no thread starts, and wake returns at once.
        pipeEnds[0] = pipeEnds[1] = -1;
        return;
    }

    for (auto end : pipeEnds)
    {
        // Non-blocking, so a full pipe fails the waker's write instead of stalling it, and the
        // drain loop ends once the pipe is empty.
        fcntl (end, F_SETFL, fcntl (end, F_GETFL) | O_NONBLOCK);
        fcntl (end, F_SETFD, FD_CLOEXEC);
    }

    startThread (juce::Thread::Priority::high);
}

OrvWakeThread::~OrvWakeThread()
{
    stop();

    for (auto end : pipeEnds)
        if (end >= 0)
            close (end);
}

void OrvWakeThread::wake() noexcept
{
    if (pipeEnds[1] < 0 || wakePending.exchange (true))
        return;

    const char byte = 1;
    [[maybe_unused]] const auto written = write (pipeEnds[1], &byte, 1);
}

void OrvWakeThread::stop()
{
    signalThreadShouldExit();
    // Cleared so that a wake still pending cannot make this last wake return without writing.
    wakePending = false;
    wake();
    stopThread (-1);
}

void OrvWakeThread::run()
{
    pollfd readEnd { pipeEnds[0], POLLIN, 0 };

    while (! threadShouldExit())
    {
        // A failed or interrupted wait loops back to check for exit.
        if (poll (&readEnd, 1, -1) <= 0)
            continue;

        char bytes[16];
        while (read (pipeEnds[0], bytes, sizeof (bytes)) > 0)
        {
        }

        // Cleared before the handler looks, so that a request made while it runs wakes it again.
        wakePending = false;

        if (! threadShouldExit())
            handler();
    }
}
