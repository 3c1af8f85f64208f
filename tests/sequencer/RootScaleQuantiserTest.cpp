/*
 * Tests OrvRootScaleHandler, which moves note numbers onto a scale picked by index from
 * OrvScaleList, onto a root, or onto a custom set of switched-on keys, and builds twelve display
 * names. Most cases set up a fresh handler through its setters and compare processScale results
 * for chosen or exhaustive inputs. The exhaustive tests require that the output never falls as the
 * input rises, and for the custom set that each result lands on the nearest switched-on key. The
 * last tests cover the names from getDispScaleList and the changed flag that every setter raises
 * and a fetch clears.
 */
#include "sequencer/OrvRootScaleHandler.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
// Linear search of the list by name; a missing name fails the test and falls back to index 0 so
// the loop goes on.
int scaleIndexOf (const char* name)
{
    for (int i = 0; i < OrvScaleList::numScales; ++i)
        if (OrvScaleList::getScaleName (i) == name)
            return i;

    ADD_FAILURE() << "no scale named " << name;
    return 0;
}

// getDispScaleList fills the vector it is given.
std::vector<juce::String> fetchNames (OrvRootScaleHandler& handler)
{
    std::vector<juce::String> names;
    handler.getDispScaleList (names);
    return names;
}

// Space-separated names into a vector, to compare with getDispScaleList.
std::vector<juce::String> splitNames (const char* text)
{
    auto tokens = juce::StringArray::fromTokens (text, " ", "");
    return { tokens.begin(), tokens.end() };
}
} // namespace

TEST (RootScaleHandler, ScaleNamesAreTheTwentySixOfTheScaleChoice)
{
    const char* expected[] = {
        "Chromatic",        "Major",        "Double Major", "Double Minor", "Natural Minor", "Harmonic Minor",
        "Melodic Minor",    "Dorian",       "Phrygian",     "Lydian",       "Mixolydian",    "Major Pentatonic",
        "Minor Pentatonic", "Overtone",     "Tritone",      "Wholetone",    "Altered",       "Blues",
        "Flamenco",         "Gipsy",        "Insen",        "Iwato",        "Ryukyu",        "Ichikosucho",
        "Octatonic w-h",    "Octatonic h-w"
    };

    ASSERT_EQ (OrvScaleList::numScales, 26);

    for (int i = 0; i < OrvScaleList::numScales; ++i)
        EXPECT_EQ (OrvScaleList::getScaleName (i), expected[i]) << "index " << i;

    // Indexes outside 0..25 give an empty name rather than a neighbour's.
    EXPECT_TRUE (OrvScaleList::getScaleName (26).isEmpty());
    EXPECT_TRUE (OrvScaleList::getScaleName (-1).isEmpty());
}

TEST (RootScaleHandler, EveryScaleOnRootCQuantisesOneOctaveAsItsRowSays)
{
    struct Case
    {
        const char* scale;
        // Entry k is the result for pitch class k above C: Major sends 61 to 60, and Insen sends
        // 63 up to 65.
        std::array<int, 12> row;
    };

    const Case cases[] = {
        { "Chromatic", { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 } },
        { "Major", { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 9, 11 } },
        { "Double Major", { 0, 0, 1, 1, 4, 5, 5, 7, 7, 8, 8, 11 } },
        { "Double Minor", { 0, 0, 2, 2, 3, 6, 6, 7, 7, 8, 8, 11 } },
        { "Natural Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
        { "Harmonic Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 8, 8, 11, 11 } },
        { "Melodic Minor", { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 11, 11 } },
        { "Dorian", { 0, 0, 2, 3, 3, 5, 5, 7, 7, 9, 10, 10 } },
        { "Phrygian", { 0, 1, 1, 3, 3, 5, 5, 7, 8, 8, 10, 10 } },
        { "Lydian", { 0, 0, 2, 2, 4, 4, 6, 7, 7, 9, 9, 11 } },
        { "Mixolydian", { 0, 0, 2, 2, 4, 5, 5, 7, 7, 9, 10, 10 } },
        { "Major Pentatonic", { 0, 0, 2, 2, 4, 4, 4, 7, 7, 9, 9, 9 } },
        { "Minor Pentatonic", { 0, 0, 0, 3, 3, 5, 5, 7, 7, 7, 10, 10 } },
        { "Overtone", { 0, 0, 2, 2, 4, 6, 6, 7, 7, 9, 9, 10 } },
        { "Tritone", { 0, 1, 1, 1, 4, 4, 6, 6, 7, 7, 10, 10 } },
        { "Wholetone", { 0, 0, 2, 2, 4, 4, 6, 6, 8, 8, 10, 10 } },
        { "Altered", { 0, 1, 1, 3, 3, 4, 6, 6, 8, 8, 10, 10 } },
        { "Blues", { 0, 0, 0, 3, 3, 5, 6, 7, 7, 7, 10, 10 } },
        { "Flamenco", { 0, 1, 1, 4, 4, 5, 5, 7, 8, 8, 11, 11 } },
        { "Gipsy", { 0, 0, 2, 3, 3, 6, 6, 7, 8, 8, 10, 10 } },
        { "Insen", { 0, 1, 1, 5, 5, 5, 7, 7, 8, 8, 10, 10 } },
        { "Iwato", { 0, 1, 1, 1, 5, 5, 6, 6, 6, 10, 10, 10 } },
        { "Ryukyu", { 0, 0, 4, 4, 4, 5, 5, 7, 7, 7, 11, 11 } },
        { "Ichikosucho", { 0, 0, 2, 2, 4, 5, 6, 7, 7, 9, 9, 11 } },
        { "Octatonic w-h", { 0, 0, 2, 3, 3, 5, 6, 6, 8, 9, 9, 11 } },
        { "Octatonic h-w", { 0, 1, 3, 3, 4, 6, 6, 7, 7, 9, 10, 10 } },
    };

    for (const auto& c : cases)
    {
        OrvRootScaleHandler handler;
        handler.setScaleIndex (scaleIndexOf (c.scale));

        // Octaves 0, 5 and 9 reach from the bottom of the note range to near its top; the row must
        // repeat unchanged in each.
        for (int octave : { 0, 5, 9 })
            for (int k = 0; k < 12; ++k)
                EXPECT_EQ (handler.processScale (12 * octave + k), 12 * octave + c.row[(size_t) k])
                    << c.scale << " k " << k;
    }
}

TEST (RootScaleHandler, NormalAndRootShiftCases)
{
    struct Case
    {
        const char* scale;
        int root;
        bool rootShift;
        int note;
        int expected;
    };

    // Results can leave 0..127: D major sends 0 to -1, and shifted Chromatic on F sends 127 to
    // 132.
    const Case cases[] = {
        // The scale note below C in D major is B; below the root the octave below is used.
        { "Major", 2, false, 60, 59 },
        { "Major", 2, false, 61, 61 },
        { "Major", 2, false, 63, 62 },
        { "Major", 2, false, 2, 2 },
        { "Major", 2, false, 1, 1 },
        { "Major", 2, false, 0, -1 },
        { "Insen", 0, false, 63, 65 },
        { "Ryukyu", 0, false, 62, 64 },
        { "Chromatic", 0, false, 0, 0 },
        { "Chromatic", 0, false, 127, 127 },
        // Root shift plays pitch value 0 as the root; the octave stays with the note's neighbours.
        { "Major", 11, true, 60, 71 },
        { "Major", 11, true, 61, 71 },
        { "Major", 11, true, 62, 73 },
        { "Major", 2, true, 60, 62 },
        { "Minor Pentatonic", 9, true, 62, 69 },
        { "Chromatic", 5, true, 127, 132 },
    };

    for (const auto& c : cases)
    {
        OrvRootScaleHandler handler;
        handler.setScaleIndex (scaleIndexOf (c.scale));
        handler.setRoot (c.root);
        handler.setRootTp (c.rootShift);
        EXPECT_EQ (handler.processScale (c.note), c.expected)
            << c.scale << " root " << c.root << (c.rootShift ? " shifted" : "") << " note " << c.note;
    }
}

// A higher input never gives a lower note than a lower input: no note of a run jumps an octave away.
TEST (RootScaleHandler, QuantisingKeepsTheOrderOfNotesForEveryScaleAndRoot)
{
    // One handler is reused for every setting, so each group of setters must fully replace the
    // previous scale, root and shift.
    OrvRootScaleHandler handler;

    for (int shift = 0; shift < 2; ++shift)
        for (int scale = 0; scale < OrvScaleList::numScales; ++scale)
            for (int root = 0; root < 12; ++root)
            {
                handler.setRootTp (shift == 1);
                handler.setScaleIndex (scale);
                handler.setRoot (root);

                // ASSERT stops at the first break, so a failing scale does not flood the report
                // over all 127 inputs.
                for (int n = 1; n < 128; ++n)
                    ASSERT_LE (handler.processScale (n - 1), handler.processScale (n))
                        << OrvScaleList::getScaleName (scale) << " root " << root << " shift " << shift << " note "
                        << n;
            }
}

TEST (RootScaleHandler, ScaleIndexOutsideTheListMapsToTheRootBelow)
{
    // 26 is one past the last scale; -1 covers negative indexes.
    for (int index : { 26, 31, 1000, -1 })
    {
        OrvRootScaleHandler handler;
        handler.setRoot (4);
        handler.setScaleIndex (index);
        // Every note goes to the nearest root E at or below it: 75 goes to 64, and 63, one below
        // 64, goes to 52.
        EXPECT_EQ (handler.processScale (64), 64) << index;
        EXPECT_EQ (handler.processScale (75), 64) << index;
        EXPECT_EQ (handler.processScale (63), 52) << index;
    }
}

TEST (RootScaleHandler, RootFromOutsideItsRangeIsClamped)
{
    // low and high mark the ends of the root range, 0 and 11, which the out-of-range roots must
    // behave like.
    OrvRootScaleHandler low, high, clampedLow, clampedHigh;
    low.setRoot (0);
    high.setRoot (11);
    clampedLow.setRoot (-7);
    clampedHigh.setRoot (500);

    for (auto* h : { &low, &high, &clampedLow, &clampedHigh })
    {
        // Major with root shift, so the root changes every result and a wrong clamp would show.
        h->setScaleIndex (1);
        h->setRootTp (true);
    }

    for (int n = 0; n < 128; ++n)
    {
        EXPECT_EQ (clampedLow.processScale (n), low.processScale (n));
        EXPECT_EQ (clampedHigh.processScale (n), high.processScale (n));
    }

    // The names must match too, not only the notes.
    EXPECT_EQ (fetchNames (clampedHigh), fetchNames (high));
}

TEST (RootScaleHandler, CustomScaleMovesToTheNearestKeyAcrossTheOctave)
{
    struct Case
    {
        std::vector<int> keysOn;
        int note;
        int expected;
    };

    // Distance wraps round the octave: with only C on, 71 goes up to 72 and 65 down to 60. Results
    // can leave 0..127, as 127 goes to 132 and, with only B on, 0 goes to -1.
    const Case cases[] = {
        { { 0, 7 }, 64, 67 }, // F, D#, F# and D are off; G at +3 comes first
        { { 0, 7 }, 61, 60 }, // D is off, C at -1 is on
        { { 0, 7 }, 63, 60 }, { { 0 }, 71, 72 }, // B is one semitone below the next C
        { { 0 }, 70, 72 },    { { 0 }, 66, 72 }, // a tritone away both ways: upwards wins
        { { 0 }, 65, 60 },    { { 0 }, 127, 132 },  { { 0 }, 0, 0 }, { { 11 }, 0, -1 },
        { { 11 }, 60, 59 },   { { 4, 9 }, 72, 69 }, { {}, 61, 61 }, // no key on: every note unchanged
        { {}, 0, 0 },
    };

    for (const auto& c : cases)
    {
        OrvRootScaleHandler handler;
        handler.setCustomScaleOnOff (true);

        for (int key = 0; key < 12; ++key)
            handler.setCustomKeyState (key, std::find (c.keysOn.begin(), c.keysOn.end(), key) != c.keysOn.end());

        EXPECT_EQ (handler.processScale (c.note), c.expected) << "note " << c.note;
    }
}

TEST (RootScaleHandler, CustomScaleLandsOnTheNearestSwitchedOnKeyForEverySet)
{
    OrvRootScaleHandler handler;
    handler.setCustomScaleOnOff (true);

    // Every non-empty set of the twelve keys, bit k standing for pitch class k; the empty set is
    // covered by the table above.
    for (int mask = 1; mask < 4096; ++mask)
    {
        for (int key = 0; key < 12; ++key)
            handler.setCustomKeyState (key, (mask >> key & 1) != 0);

        // Pitch class of n, also for negative results such as -1, which counts as on when bit 11
        // is set.
        const auto isOn = [mask] (int n) { return (mask >> (((n % 12) + 12) % 12) & 1) != 0; };

        // Starts at the first result, so the first order check passes trivially.
        auto previous = handler.processScale (0);

        for (int n = 0; n < 128; ++n)
        {
            const auto q = handler.processScale (n);
            ASSERT_TRUE (isOn (q)) << "mask " << mask << " note " << n;
            // Some switched-on key always lies within six semitones, since distance wraps round
            // the octave.
            ASSERT_LE (std::abs (q - n), 6) << "mask " << mask << " note " << n;

            // No switched-on key lies closer than the one chosen.
            for (int d = 0; d < std::abs (q - n); ++d)
                ASSERT_FALSE (isOn (n + d) || isOn (n - d)) << "mask " << mask << " note " << n;

            ASSERT_LE (previous, q) << "mask " << mask << " note " << n;
            previous = q;
        }
    }
}

TEST (RootScaleHandler, CustomModeTakesPrecedenceOverRootShift)
{
    OrvRootScaleHandler handler;
    handler.setRoot (5);
    handler.setRootTp (true);
    handler.setScaleIndex (1);
    handler.setCustomScaleOnOff (true);
    // With custom mode on, the root shift that would move 61 is not applied: 61 stays, so key 1
    // starts switched on.
    EXPECT_EQ (handler.processScale (61), 61);

    handler.setCustomScaleOnOff (false);
    // Major quantises 61 to 60, and the shift on F adds 5, giving 65.
    EXPECT_EQ (handler.processScale (61), 65);
}

TEST (RootScaleHandler, CustomKeyOutsideTheTwelveIsIgnored)
{
    OrvRootScaleHandler handler;
    handler.setCustomScaleOnOff (true);

    // Key 0 keeps its initial state, which must be on since 61 then goes down to 60.
    for (int key = 1; key < 12; ++key)
        handler.setCustomKeyState (key, false);

    // Indexes outside 0..11 must change nothing, so with only C on, 61 still goes down to 60 and
    // 71 up to 72.
    handler.setCustomKeyState (12, false);
    handler.setCustomKeyState (-1, false);
    handler.setCustomKeyState (1000, true);

    EXPECT_EQ (handler.processScale (61), 60);
    EXPECT_EQ (handler.processScale (71), 72);
}

TEST (RootScaleHandler, NoteNamesAreWhatTheStepPitchesSoundAs)
{
    struct Case
    {
        std::function<void (OrvRootScaleHandler&)> setUp;
        const char* names;
    };

    // Each name is the note that pitch class k, counted from C upward, is quantised to: D major
    // sends C to B, root shift makes pitch class 0 sound as D, and index 20, Insen, sends D# to F.
    const Case cases[] = {
        { [] (OrvRootScaleHandler&) {}, "C C# D D# E F F# G G# A A# B" },
        { [] (OrvRootScaleHandler& h)
          {
              h.setRoot (2);
              h.setScaleIndex (1);
          },
          "B C# D D E E F# G G A A B" },
        { [] (OrvRootScaleHandler& h)
          {
              h.setRoot (2);
              h.setScaleIndex (1);
              h.setRootTp (true);
          },
          "D D E E F# G G A A B B C#" },
        { [] (OrvRootScaleHandler& h) { h.setScaleIndex (20); }, "C C# C# F F F G G G# G# A# A#" },
        { [] (OrvRootScaleHandler& h)
          {
              h.setCustomScaleOnOff (true);
              // With C and G on, 3 goes down to C and 4 up to G, each three away, and 10 goes up
              // to the next C.
              for (int key = 0; key < 12; ++key)
                  h.setCustomKeyState (key, key == 0 || key == 7);
          },
          "C C C C G G G G G G C C" },
    };

    for (const auto& c : cases)
    {
        OrvRootScaleHandler handler;
        c.setUp (handler);
        EXPECT_EQ (fetchNames (handler), splitNames (c.names)) << c.names;
    }
}

TEST (RootScaleHandler, EverySetterMarksTheNamesChangedAndAFetchClearsIt)
{
    // Each setter is tried on a fresh handler, so the flag starts cleared every time.
    const std::function<void (OrvRootScaleHandler&)> setters[] = {
        [] (OrvRootScaleHandler& h) { h.setCustomScaleOnOff (true); },
        [] (OrvRootScaleHandler& h) { h.setRoot (3); },
        [] (OrvRootScaleHandler& h) { h.setRootTp (true); },
        [] (OrvRootScaleHandler& h) { h.setScaleIndex (4); },
        [] (OrvRootScaleHandler& h) { h.setCustomKeyState (5, false); },
    };

    for (const auto& set : setters)
    {
        OrvRootScaleHandler handler;
        EXPECT_FALSE (handler.isDispChanged());

        set (handler);
        EXPECT_TRUE (handler.isDispChanged());

        // The fetch must replace the vector's contents, not append to them: the stale entry has to
        // go.
        std::vector<juce::String> names { "stale" };
        handler.getDispScaleList (names);
        EXPECT_EQ (names.size(), 12u);
        // Fetching the names clears the flag.
        EXPECT_FALSE (handler.isDispChanged());
    }
}
