#include "support/SongScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

// A host whose position for one block contradicts itself or its own run: a bar out of line with its frames, a beat
// beyond its bar, a count or a tempo beyond any song. The song loses at most that block: from the next one on it plays
// what it plays where the host never said it.
using namespace SongGrid;

namespace
{
using Position = juce::AudioPlayHead::PositionInfo;
using Spoil = std::function<void (Position&)>;

constexpr double rate = 48000.0;

// The transport, with the position it gives for one block spoiled.
class SpoiledTransport : public juce::AudioPlayHead
{
public:
    SpoiledTransport (ScriptedTransport& transportToSpoil, Spoil spoilToMake)
        : transport (transportToSpoil)
        , spoil (std::move (spoilToMake))
    {
    }

    juce::Optional<Position> getPosition() const override
    {
        auto position = transport.getPosition();
        if (spoiling && position.hasValue())
            spoil (*position);
        return position;
    }

    ScriptedTransport& transport;
    Spoil spoil;
    bool spoiling = false;
};

// The note-ons from the block after the spoiled one on, at 120 BPM from beat 0 in blocks of 4096.
NoteList notesAfter (PositionStyle style, juce::AudioProcessor::WrapperType format, const Spoil& spoil)
{
    constexpr int block = 4096, spoiled = 40, blocks = 80;

    juce::AudioProcessor::setTypeOfNextNewPlugin (format);
    Vuvedo2AudioProcessor p;
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    giveEachStepAKey (p);

    ScriptedTransport transport (rate, 120.0);
    transport.setPositionStyle (style);
    transport.play();
    SpoiledTransport head (transport, spoil);
    p.setPlayHead (&head);
    p.prepareToPlay (rate, block);

    juce::AudioBuffer<float> audio (2, block);
    NoteList notes;
    for (int b = 0; b < blocks; ++b)
    {
        juce::MidiBuffer midi;
        head.spoiling = b == spoiled;
        transport.beginBlock (block);
        p.processBlock (audio, midi);
        transport.advance (block);

        for (const auto metadata : midi)
            if (const auto message = metadata.getMessage(); message.isNoteOn() && b > spoiled)
                notes.push_back ({ (juce::int64) b * block + metadata.samplePosition, message });
    }
    return notes;
}

// The bar and its start as a master that counts its bars in its current meter gives them, in a meter of quarters.
void countBarsIn (Position& position, int quarters)
{
    const auto ppq = *position.getPpqPosition();
    const auto bar = std::floor (ppq / quarters);
    position.setTimeSignature (juce::AudioPlayHead::TimeSignature { quarters, 4 });
    position.setBarCount ((juce::int64) bar);
    position.setPpqPositionOfLastBarStart (bar * quarters);
}

void moveBar (Position& position, juce::int64 bar)
{
    const auto intoBar = *position.getPpqPosition() - *position.getPpqPositionOfLastBarStart();
    position.setBarCount (bar);
    position.setPpqPositionOfLastBarStart ((double) bar * 4.0);
    position.setPpqPosition ((double) bar * 4.0 + intoBar);
}
} // namespace

TEST (HostilePosition, APositionThatContradictsItselfOrTheHostsRunCostsAtMostItsBlock)
{
    struct Case
    {
        const char* name;
        Spoil spoil;
    };

    const Case lv2Cases[] {
        { "the bar one higher while the frames run on", [] (Position& p) { moveBar (p, *p.getBarCount() + 1); } },
        { "a beat in the bar of 7.5 in 4/4",
          [] (Position& p) { p.setPpqPosition (*p.getPpqPositionOfLastBarStart() + 7.5); } },
        { "a bar count of INT64_MAX", [] (Position& p) { moveBar (p, std::numeric_limits<juce::int64>::max()); } },
        { "a bar count of INT64_MIN", [] (Position& p) { moveBar (p, std::numeric_limits<juce::int64>::min()); } },
        { "a bar count of 9e18", [] (Position& p) { moveBar (p, (juce::int64) 9.0e18); } },
        { "a frame of INT64_MAX", [] (Position& p) { p.setTimeInSamples (std::numeric_limits<juce::int64>::max()); } },
        { "a tempo of 3e38 BPM", [] (Position& p) { p.setBpm (3.0e38); } },
        { "a block of 3/4 in bars counted in that meter", [] (Position& p) { countBarsIn (p, 3); } },
        { "a block of 1/4 in bars counted in that meter", [] (Position& p) { countBarsIn (p, 1); } },
    };

    // An LV2 host that writes its position at every cycle, as Ardour does.
    const auto clean = notesAfter (PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2, [] (Position&) {});
    ASSERT_FALSE (clean.empty());
    for (const auto& c : lv2Cases)
        EXPECT_TRUE (
            sameEvents (clean, notesAfter (PositionStyle::ardour, juce::AudioProcessor::wrapperType_LV2, c.spoil), 0))
            << c.name;

    // A host that gives its beat.
    const auto cleanBeat = notesAfter (PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3, [] (Position&) {});
    EXPECT_TRUE (sameEvents (cleanBeat,
                             notesAfter (PositionStyle::exact, juce::AudioProcessor::wrapperType_VST3,
                                         [] (Position& p) { p.setBpm (3.0e38); }),
                             0))
        << "a tempo of 3e38 BPM";
}
