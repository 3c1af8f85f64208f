/*
 * Checks that OrvSharedTreeProperties, once attached to a ValueTree, gives a value set on another
 * thread to readers at once, while the tree takes that value only when messages are pumped. It
 * also checks that changes made to the tree on the message thread flow back into the properties.
 */
#include "params/OrvSharedTreeProperties.h"

#include "support/MessagePump.h"

#include <gtest/gtest.h>

#include <thread>

TEST (SharedTreeProperties, OtherThreadsSeeAtOnceAndTheTreeFollowsOnTheMessageThread)
{
    juce::ValueTree tree ("uistate");
    tree.setProperty ("maintab", 1, nullptr);

    OrvSharedTreeProperties properties;
    properties.attach (tree);
    EXPECT_EQ ((int) properties.get ("maintab"), 1);

    std::thread host ([&] { properties.set ("maintab", 3); });
    host.join();
    EXPECT_EQ ((int) properties.get ("maintab"), 3);
    EXPECT_EQ ((int) tree["maintab"], 1) << "the tree changes only on the message thread";

    EXPECT_TRUE (pumpMessagesUntil ([&tree] { return (int) tree["maintab"] == 3; }));

    // The tree's own changes on the message thread are taken over.
    tree.setProperty ("modtab", 2, nullptr);
    tree.removeProperty ("maintab", nullptr);
    EXPECT_EQ ((int) properties.get ("modtab"), 2);
    EXPECT_FALSE (properties.contains ("maintab"));

    // On the message thread, a set reaches the tree at once without pumping.
    properties.set ("maintab", 4);
    EXPECT_EQ ((int) tree["maintab"], 4);
}
