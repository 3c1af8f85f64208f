#include "processor/PluginProcessor.h"
#include "support/MessagePump.h"

#include <gtest/gtest.h>

namespace
{
constexpr int busyMs = 5, restingMs = 100, standbyMs = 1000;
constexpr int patienceMs = 20000;
} // namespace

TEST (RequestPoll, ADisplayRefreshTakesOverTheRestingPollUntilItStops)
{
    Vuvedo2AudioProcessor p;
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getRequestPollIntervalMs(), busyMs);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return p.getRequestPollIntervalMs() == restingMs; }, patienceMs));

    p.pollOnDisplayRefresh();
    EXPECT_EQ (p.getRequestPollIntervalMs(), standbyMs) << "the timer only stands by while the refresh polls";

    // Display values are taken at the next refresh, without a timer, and leave it standing by: a modulator
    // running on while the transport stops is shown at the refresh's rate.
    p.getModDisplayPost (2)[0] = 0.25;
    p.pollOnDisplayRefresh();
    EXPECT_EQ ((double) p.getModDisplayValue (2, 0).getValue(), 0.25);
    EXPECT_EQ (p.getRequestPollIntervalMs(), standbyMs);

    // A hand-over for the host is taken at the next refresh too, and makes the poll quick again.
    p.getParameters()[ParamLayout::globalOctave]->setValueNotifyingHost (0.3f);
    p.pollOnDisplayRefresh();
    EXPECT_EQ (p.getRequestPollIntervalMs(), busyMs);

    // With no refresh any more, the timer rests at its own slow interval again instead of standing by.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return p.getRequestPollIntervalMs() != busyMs; }, patienceMs));
    EXPECT_EQ (p.getRequestPollIntervalMs(), restingMs);
}
