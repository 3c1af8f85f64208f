#include "transport/Lv2BarCount.h"

#include <gtest/gtest.h>

TEST (Lv2BarCount, OnlyArdoursOwnProgramsCountItsWay)
{
    struct Case
    {
        const char* program;
        Lv2BarCount count;
    };
    for (const auto& c : { Case { "/usr/lib/ardour7/luasession", Lv2BarCount::ardour },
                           Case { "/usr/lib/ardour7/ardour-7.3.0~ds0", Lv2BarCount::ardour },
                           Case { "/opt/Ardour-8.12.0/bin/ardour8", Lv2BarCount::ardour },
                           Case { "/usr/bin/jalv", Lv2BarCount::vocabulary },
                           Case { "/home/me/ardour-sessions/build/tests/kel2_tests", Lv2BarCount::vocabulary } })
        EXPECT_EQ (Lv2Bars::countOf (juce::File (c.program)), c.count) << c.program;
}
