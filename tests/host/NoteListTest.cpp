/*
 * Tests the note list's text form and its comparison. A written list must read back to the same
 * events, and malformed lines must throw messages that name the line and the fault. sameEvents
 * must name the first differing, missing or extra event.
 */
#include "NoteList.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST (NoteListText, WritesOneReadableLinePerEventAndReadsItBack)
{
    // Covers each line form: on/off, cc, pb, and raw for a program change and a clock. Channel 16
    // and note 127 are the top of their ranges, and a note-on with velocity 0 is still written
    // "on".
    const NoteList events {
        { 0, juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100) },
        { 12000, juce::MidiMessage::noteOff (1, 60, (juce::uint8) 0) },
        { 12000, juce::MidiMessage::noteOn (16, 127, (juce::uint8) 0) },
        { 24000, juce::MidiMessage::controllerEvent (3, 1, 64) },
        { 24001, juce::MidiMessage::pitchWheel (2, 16383) },
        { 24002, juce::MidiMessage::programChange (1, 5) },
        { 3000000, juce::MidiMessage::midiClock() },
    };

    const auto text = NoteListText::write (events);
    EXPECT_EQ (text,
               "0 1 on 60 100\n"
               "12000 1 off 60 0\n"
               "12000 16 on 127 0\n"
               "24000 3 cc 1 64\n"
               "24001 2 pb 16383\n"
               "24002 - raw C0 05\n"
               "3000000 - raw F8\n");

    // The comment line, blank line and leading spaces must be skipped, or the read list would not
    // match the written one.
    EXPECT_TRUE (sameEvents (events, NoteListText::read ("# a comment\n\n  " + text)));
}

TEST (NoteListText, RejectsMalformedLinesNamingTheLine)
{
    const std::vector<std::pair<const char*, const char*>> cases {
        { "0 1 on 60", "line 1" },
        { "# ok\n0 0 on 60 100", "line 2 \"0 0 on 60 100\": 0 is outside 1..16" },
        { "0 1 on 128 100", "128 is outside 0..127" },
        { "0 1 pb 16384", "16384 is outside 0..16383" },
        { "0 1 pb 1 2", "\"pb\" takes 4 fields" },
        { "-5 1 on 60 100", "\"-5\" is not a whole number" },
        { "12x 1 on 60 100", "\"12x\" is not a whole number" },
        { "0 1 bend 60 1", "unknown event type \"bend\"" },
        { "0 1 raw F8", "a raw event is written" },
        { "0 - raw zz", "a raw event is written" },
        { "0 - raw F80", "a raw event is written" },
    };

    for (const auto& [text, why] : cases)
    {
        try
        {
            NoteListText::read (text);
            // Reached only when read returns, so an accepted malformed line fails the test.
            ADD_FAILURE() << "accepted " << text;
        }
        catch (const std::invalid_argument& e)
        {
            EXPECT_NE (std::string (e.what()).find (why), std::string::npos) << e.what();
        }
    }

    // A missing file throws the same exception as bad text rather than giving an empty list.
    EXPECT_THROW (NoteListText::readFile (juce::File ("/nonexistent/notes")), std::invalid_argument);
}

TEST (NoteListComparison, NamesTheFirstDifference)
{
    const auto expected = NoteListText::read ("0 1 on 60 100\n100 1 off 60 0\n");

    struct Case
    {
        const char* actual;
        int tolerance;
        const char* message; // empty when the lists match
    };

    // The tolerance applies only to samples. 102 against 100 with tolerance 2 passes, but 103 does
    // not. Velocity 101 fails even with tolerance 5.
    const std::vector<Case> cases {
        { "0 1 on 60 100\n100 1 off 60 0", 0, "" },
        { "0 1 on 60 100\n102 1 off 60 0", 2, "" },
        { "0 1 on 60 100\n103 1 off 60 0", 2, "event 2 differs: expected \"100 1 off 60 0\", got \"103 1 off 60 0\"" },
        { "0 1 on 60 101\n100 1 off 60 0", 5, "event 1 differs: expected \"0 1 on 60 100\", got \"0 1 on 60 101\"" },
        { "0 2 on 60 100\n100 1 off 60 0", 0, "event 1 differs" },
        { "0 1 on 60 100", 0, "expected 2 events, got 1; first missing: \"100 1 off 60 0\"" },
        { "0 1 on 60 100\n100 1 off 60 0\n200 1 cc 7 0", 0, "expected 2 events, got 3; first extra: \"200 1 cc 7 0\"" },
    };

    for (const auto& c : cases)
    {
        const auto result = sameEvents (expected, NoteListText::read (c.actual), c.tolerance);
        // Matching lists expect an empty message, which find locates at position 0, so the next
        // check always passes for them.
        EXPECT_EQ ((bool) result, juce::String (c.message).isEmpty()) << c.actual;
        EXPECT_NE (std::string (result.message()).find (c.message), std::string::npos) << result.message();
    }
}
