/* How the tests' JACK clients end: at the end of their input, or on SIGINT, SIGTERM or SIGHUP, which are blocked in
   every thread and taken only where the main thread waits, so that none cuts a request to the server short: a
   client whose activation or closing is cut short leaves the server waiting for it. */
#pragma once

#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <sys/signalfd.h>
#include <unistd.h>

/* Blocks the ending signals and gives a descriptor that reads them, or -1. Called before any thread starts, so that
   JACK's threads block them too; a signal that the starter ignored would be dropped even while blocked. */
static int takeEndingSignals (void)
{
    sigset_t set;
    sigemptyset (&set);
    sigaddset (&set, SIGINT);
    sigaddset (&set, SIGTERM);
    sigaddset (&set, SIGHUP);
    signal (SIGINT, SIG_DFL);
    signal (SIGTERM, SIG_DFL);
    signal (SIGHUP, SIG_DFL);
    signal (SIGPIPE, SIG_IGN);
    pthread_sigmask (SIG_BLOCK, &set, NULL);
    const int signals = signalfd (-1, &set, SFD_CLOEXEC);
    if (signals < 0)
        perror ("signalfd");
    return signals;
}

/* Waits up to a number of milliseconds for the end of the input or a signal; returns nonzero when either came. */
static int ending (int signals, int milliseconds)
{
    struct pollfd waits[2] = { { .fd = 0, .events = POLLIN }, { .fd = signals, .events = POLLIN } };
    if (poll (waits, 2, milliseconds) <= 0)
        return 0;
    if (waits[1].revents != 0)
        return 1;
    if (waits[0].revents != 0)
    {
        char buffer[256];
        const ssize_t got = read (0, buffer, sizeof buffer);
        return got == 0 || (got < 0 && errno != EINTR && errno != EAGAIN);
    }
    return 0;
}
