/*
 * Checks that the processor's state load count rises by one for each state taken in, whether from
 * host data, text or XML, and stays put when a load is refused.
 */
#include "support/SessionFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace SessionFixtures;

// An open editor polls the count to learn that its drawings are older than the state.
TEST (StateLoadCount, CountsEveryAcceptedLoadAndNoRefusedOne)
{
    Vuvedo2AudioProcessor source;
    varyEverything (source, 5);
    const auto data = hostState (source);
    const auto text = stateText (source);

    Vuvedo2AudioProcessor p;
    EXPECT_EQ (p.getStateLoadCount(), 0);

    p.setStateInformation (data.getData(), (int) data.getSize());
    EXPECT_EQ (p.getStateLoadCount(), 1);

    EXPECT_TRUE (p.setStateFromText (text));
    EXPECT_EQ (p.getStateLoadCount(), 2);

    const auto xml = juce::parseXML (text);
    EXPECT_TRUE (p.loadStateFromXML (xml.get()));
    EXPECT_EQ (p.getStateLoadCount(), 3);

    // Garbage bytes, a root element of another name and null are all refused, so the count stays
    // at 3.
    const char garbage[] = "not a state";
    p.setStateInformation (garbage, (int) sizeof (garbage));
    EXPECT_FALSE (p.setStateFromText ("<OTHER/>"));
    juce::XmlElement other ("OTHER");
    EXPECT_FALSE (p.loadStateFromXML (&other));
    EXPECT_FALSE (p.loadStateFromXML (nullptr));
    EXPECT_EQ (p.getStateLoadCount(), 3);
}
}
