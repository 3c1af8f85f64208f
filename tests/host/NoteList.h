#pragma once

#include <juce_audio_basics/juce_audio_basics.h>
#include <gtest/gtest.h>

#include <vector>

// A MIDI event at an absolute sample of a session.
struct TimedMidi
{
    juce::int64 sample = 0;
    juce::MidiMessage message;
};

using NoteList = std::vector<TimedMidi>;

// The text form of a note list, one event a line:
//     sample channel on|off note velocity
//     sample channel cc controller value
//     sample channel pb value                 (0..16383, 8192 is the centre)
//     sample - raw hex bytes                  (any other message)
// Blank lines and lines starting with '#' are comments.
namespace NoteListText
{
juce::String formatEvent (const TimedMidi& event);
juce::String write (const NoteList& events);

// Throws std::invalid_argument naming the line when the text is not a note list.
NoteList read (const juce::String& text);
NoteList readFile (const juce::File& file);
} // namespace NoteListText

// The pitch bends and controllers of a list, in order.
NoteList modulationEventsOf (const NoteList& events);

// The note-ons of a list, in order.
NoteList noteOnsOf (const NoteList& events);

// Compares two lists event by event and names the first difference. Samples may differ by up to
// toleranceSamples; the messages must be the same bytes.
::testing::AssertionResult sameEvents (const NoteList& expected, const NoteList& actual, int toleranceSamples = 0);
