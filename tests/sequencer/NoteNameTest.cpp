/*
 * Tests OrvNoteName. Each host gets an octave offset, and a key name is the pitch class plus
 * octave key/12 + offset. A minus sign goes before names in negative octaves, and pitch classes
 * wrap for any integer key.
 */
#include "sequencer/OrvNoteName.h"

#include <gtest/gtest.h>

namespace
{
// Answers the four host queries from flags set per case.
struct FakeHost
{
    bool proTools = false, reaper = false, fl = false, sonar = false;

    bool isProTools() const { return proTools; }
    bool isReaper() const { return reaper; }
    bool isFruityLoops() const { return fl; }
    bool isSonar() const { return sonar; }
};
} // namespace

TEST (NoteName, OctaveNumberFollowsTheHost)
{
    struct Case
    {
        const char* host;
        FakeHost fake;
        bool cakewalkAsFl;
        int expectedOffset;
        const char* key60;
    };

    // Key 60 is octave 5 before the offset: -2 gives C3, -1 gives C4 and 0 gives C5. Cakewalk
    // takes FL's offset of 0 only when asked.
    const Case cases[] = {
        { "other", {}, false, -2, "C3" },
        { "Pro Tools", { true, false, false, false }, false, -1, "C4" },
        { "Reaper", { false, true, false, false }, false, -1, "C4" },
        { "FL Studio", { false, false, true, false }, false, 0, "C5" },
        { "Cakewalk", { false, false, false, true }, false, -2, "C3" },
        { "Cakewalk for the trigger label", { false, false, false, true }, true, 0, "C5" },
    };

    for (const auto& c : cases)
    {
        const auto offset = OrvNoteName::octaveOffsetFor (c.fake, c.cakewalkAsFl);
        EXPECT_EQ (offset, c.expectedOffset) << c.host;
        EXPECT_EQ (OrvNoteName::keyName (60, offset), c.key60) << c.host;
    }

    // The test runner is no host this product knows.
    EXPECT_EQ (OrvNoteName::hostOctaveOffset(), -2);
}

TEST (NoteName, KeyNamesWriteANegativeOctaveBeforeTheName)
{
    struct Case
    {
        int key;
        int offset;
        const char* expected;
    };

    // Key 13 is C# in octave 1-2=-1, written -C#1; key 127 with offset 0 is G in octave 10.
    const Case cases[] = {
        { 0, -2, "-C2" }, { 13, -2, "-C#1" }, { 23, -2, "-B1" }, { 24, -2, "C0" },
        { 48, -2, "C2" }, { 55, -2, "G2" },   { 127, -2, "G8" }, { 0, -1, "-C1" },
        { 0, 0, "C0" },   { 127, 0, "G10" },  { 70, -1, "A#4" },
    };

    for (const auto& c : cases)
        EXPECT_EQ (OrvNoteName::keyName (c.key, c.offset), c.expected) << c.key << " " << c.offset;
}

TEST (NoteName, PitchClassWrapsForAnyKey)
{
    EXPECT_EQ (OrvNoteName::pitchClass (0), "C");
    EXPECT_EQ (OrvNoteName::pitchClass (61), "C#");
    EXPECT_EQ (OrvNoteName::pitchClass (131), "B");
    // -1 wraps to B and -12 to C, so negative keys are taken modulo 12 into 0..11.
    EXPECT_EQ (OrvNoteName::pitchClass (-1), "B");
    EXPECT_EQ (OrvNoteName::pitchClass (-12), "C");
}
