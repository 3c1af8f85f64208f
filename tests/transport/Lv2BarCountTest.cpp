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

TEST (Lv2BarCount, ACountSentAsAFloatLiesOnTheTickItStandsForAndAnExactOneWhereItLies)
{
    // A float of a count on a tick lies off the tick by up to half its last digit's worth, more with more beats before
    // it; an exact host's count lies near a tick by chance, at a slow tempo for several samples.
    const auto asFloat = [] (double beats) { return (double) (float) beats; };
    struct Case
    {
        const char* name;
        Lv2BarCount count;
        double quartersPerBeat, sentBeats, place;
    };
    for (const auto& c : { Case { "the vocabulary's 300 sixteenths and 7 ticks", Lv2BarCount::vocabulary, 0.25,
                                  asFloat (300.0 + 7.0 / 1920.0), (300.0 + 7.0 / 1920.0) * 0.25 },
                           Case { "Ardour's beat 299 and half a quarter and 5 ticks", Lv2BarCount::ardour, 1.0,
                                  asFloat (299.5 + 5.0 / 1920.0), 299.5 + 5.0 / 1920.0 },
                           Case { "an exact count just under a hundredth of a tick off one", Lv2BarCount::vocabulary,
                                  4.0, (1441.0 + 0.0087) / 1920.0, (1441.0 + 0.0087) / 1920.0 * 4.0 } })
    {
        const auto places = Lv2Bars::placesOf (c.count, c.sentBeats * c.quartersPerBeat, c.quartersPerBeat);
        ASSERT_GE (places.count, 1) << c.name;
        EXPECT_NEAR (places.intoBar[0], c.place, 1.0e-12) << c.name;
    }
}
