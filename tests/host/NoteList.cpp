/*
 * Reads and writes the plain-text note lists used as golden MIDI files, and filters and compares
 * event lists for the tests. Each line holds a sample, a channel, an event type and its fields, or
 * a sample, a dash and raw hex bytes; blank lines and lines starting with # are skipped. Any
 * malformed line throws std::invalid_argument naming its line number and text. formatEvent writes
 * the same syntax back. sameEvents compares lists in order, byte for byte, with a sample
 * tolerance, and reports the first difference.
 */
#include "NoteList.h"

#include <stdexcept>
#include <vector>

namespace
{
[[noreturn]] void fail (int lineNumber, const juce::String& line, const juce::String& why)
{
    throw std::invalid_argument (("line " + juce::String (lineNumber) + " \"" + line + "\": " + why).toStdString());
}

int parseInt (const juce::String& token, int min, int max, int lineNumber, const juce::String& line)
{
    // Only digits pass, so a sign or decimal point fails. Nine digits at most keeps getIntValue
    // inside int range; 999999999 is the largest accepted.
    if (token.isEmpty() || ! token.containsOnly ("0123456789") || token.length() > 9)
        fail (lineNumber, line, "\"" + token + "\" is not a whole number");

    const auto value = token.getIntValue();

    if (value < min || value > max)
        fail (lineNumber, line, token + " is outside " + juce::String (min) + ".." + juce::String (max));

    return value;
}

juce::MidiMessage parseMessage (const juce::StringArray& tokens, int lineNumber, const juce::String& line)
{
    const auto& type = tokens[2];

    if (type == "raw")
    {
        std::vector<juce::uint8> bytes;

        // Tokens that are not two hex digits are skipped here and caught by the count check below:
        // "F8 0" gives one byte for two tokens and fails.
        for (int i = 3; i < tokens.size(); ++i)
            if (tokens[i].length() == 2 && tokens[i].containsOnly ("0123456789abcdefABCDEF"))
                bytes.push_back ((juce::uint8) tokens[i].getHexValue32());

        // The channel field must be the dash, matching formatEvent, which writes raw events
        // without a channel.
        if (tokens[1] != "-" || bytes.empty() || (int) bytes.size() != tokens.size() - 3)
            fail (lineNumber, line, "a raw event is written \"sample - raw\" and its bytes in hex, e.g. \"F8\"");

        return { bytes.data(), (int) bytes.size() };
    }

    // Pitch bend takes one value after the type and the others take two, hence four or five
    // tokens.
    const auto expectedTokens = type == "pb" ? 4 : 5;

    if (tokens.size() != expectedTokens)
        fail (lineNumber, line, "\"" + type + "\" takes " + juce::String (expectedTokens) + " fields");

    const auto channel = parseInt (tokens[1], 1, 16, lineNumber, line);

    if (type == "pb")
        return juce::MidiMessage::pitchWheel (channel, parseInt (tokens[3], 0, 16383, lineNumber, line));

    const auto first = parseInt (tokens[3], 0, 127, lineNumber, line);
    const auto second = (juce::uint8) parseInt (tokens[4], 0, 127, lineNumber, line);

    if (type == "on")
        return juce::MidiMessage::noteOn (channel, first, second);

    if (type == "off")
        return juce::MidiMessage::noteOff (channel, first, second);

    if (type == "cc")
        return juce::MidiMessage::controllerEvent (channel, first, second);

    // fail is noreturn, so no return statement follows it.
    fail (lineNumber, line, "unknown event type \"" + type + "\"");
}

bool sameBytes (const juce::MidiMessage& a, const juce::MidiMessage& b)
{
    return a.getRawDataSize() == b.getRawDataSize()
        && std::memcmp (a.getRawData(), b.getRawData(), (size_t) a.getRawDataSize()) == 0;
}
} // namespace

namespace NoteListText
{
juce::String formatEvent (const TimedMidi& event)
{
    const auto& m = event.message;
    const auto head = juce::String (event.sample) + " " + juce::String (m.getChannel()) + " ";
    // Only three-byte messages are classified; any other size gets status 0 and falls through to
    // the raw form.
    const auto status = m.getRawDataSize() == 3 ? m.getRawData()[0] & 0xf0 : 0;

    // Read from the status byte: a note-on of velocity 0 stays a note-on, as sent.
    if (status == 0x90)
        return head + "on " + juce::String (m.getNoteNumber()) + " " + juce::String (m.getVelocity());

    if (status == 0x80)
        return head + "off " + juce::String (m.getNoteNumber()) + " " + juce::String (m.getVelocity());

    if (status == 0xb0)
        return head + "cc " + juce::String (m.getControllerNumber()) + " " + juce::String (m.getControllerValue());

    if (status == 0xe0)
        return head + "pb " + juce::String (m.getPitchWheelValue());

    // Bytes are written as upper-case hex pairs separated by spaces, the form parseMessage reads
    // back.
    return juce::String (event.sample) + " - raw "
        + juce::String::toHexString (m.getRawData(), m.getRawDataSize()).toUpperCase();
}

juce::String write (const NoteList& events)
{
    juce::String text;

    for (const auto& event : events)
        text << formatEvent (event) << "\n";

    return text;
}

NoteList read (const juce::String& text)
{
    NoteList events;
    auto lineNumber = 0;

    for (const auto& rawLine : juce::StringArray::fromLines (text))
    {
        ++lineNumber;
        const auto line = rawLine.trim();

        if (line.isEmpty() || line.startsWithChar ('#'))
            continue;

        const auto tokens = juce::StringArray::fromTokens (line, " \t", {});

        // Four is the least any type needs, as in "sample - raw F8" or "sample channel pb value".
        if (tokens.size() < 4)
            fail (lineNumber, line, "too few fields");

        // Samples of a session run from 0; the limit keeps the number inside an int.
        const auto sample = parseInt (tokens[0], 0, 999999999, lineNumber, line);
        events.push_back ({ sample, parseMessage (tokens, lineNumber, line) });
    }

    return events;
}

NoteList readFile (const juce::File& file)
{
    // A missing file throws the same exception type as a parse error, so callers handle both
    // alike.
    if (! file.existsAsFile())
        throw std::invalid_argument (("no note list at " + file.getFullPathName()).toStdString());

    return read (file.loadFileAsString());
}
} // namespace NoteListText

NoteList modulationEventsOf (const NoteList& events)
{
    NoteList result;
    for (const auto& e : events)
        if (e.message.isPitchWheel() || e.message.isController())
            result.push_back (e);
    return result;
}

NoteList noteOnsOf (const NoteList& events)
{
    NoteList result;
    for (const auto& e : events)
        if (e.message.isNoteOn())
            result.push_back (e);
    return result;
}

::testing::AssertionResult sameEvents (const NoteList& expected, const NoteList& actual, int toleranceSamples)
{
    // Shared positions are compared first, so a differing event is reported before any count
    // mismatch.
    const auto common = std::min (expected.size(), actual.size());

    for (size_t i = 0; i < common; ++i)
    {
        const auto& e = expected[i];
        const auto& a = actual[i];

        // Message bytes must match exactly; only the sample position has leeway, so a tolerance of
        // 0 requires the same sample.
        if (! sameBytes (e.message, a.message) || std::abs (e.sample - a.sample) > toleranceSamples)
            return ::testing::AssertionFailure()
                << "event " << i + 1 << " differs: expected \"" << NoteListText::formatEvent (e) << "\", got \""
                << NoteListText::formatEvent (a) << "\"";
    }

    // When expected is longer, the report names the first expected event that has no counterpart
    // in actual.
    if (expected.size() > common)
        return ::testing::AssertionFailure()
            << "expected " << expected.size() << " events, got " << actual.size() << "; first missing: \""
            << NoteListText::formatEvent (expected[common]) << "\"";

    if (actual.size() > common)
        return ::testing::AssertionFailure()
            << "expected " << expected.size() << " events, got " << actual.size() << "; first extra: \""
            << NoteListText::formatEvent (actual[common]) << "\"";

    return ::testing::AssertionSuccess();
}
