/*
 * Passes finished takes from the audio thread to the message thread through two preallocated
 * buffers and one atomic word. The audio thread fills takes[recordingIndex] and tryHandOver swaps
 * it into the finished slot with one compare-exchange. A ScopedReader raises the reader count in
 * that word, so no hand-over can recycle the take it copies.
 */
#include "sequencer/MidiRecTakeExchange.h"

MidiRecTakeExchange::MidiRecTakeExchange()
{
    // Reserving full capacity means push_back in addEvent never reallocates on the audio thread,
    // because addEvent refuses to grow past capacity.
    for (auto& take : takes)
        take.events.reserve ((size_t) capacity);
}

void MidiRecTakeExchange::startTake (int microsecondsPerQuarterNote)
{
    auto& take = takes[(size_t) recordingIndex];
    take.events.clear();
    take.microsecondsPerQuarterNote = microsecondsPerQuarterNote;
    take.started = true;
}

bool MidiRecTakeExchange::hasTake() const noexcept { return takes[(size_t) recordingIndex].started; }

int MidiRecTakeExchange::getNumEvents() const noexcept { return (int) takes[(size_t) recordingIndex].events.size(); }

bool MidiRecTakeExchange::addEvent (double tick, const juce::uint8* data, int numBytes) noexcept
{
    auto& events = takes[(size_t) recordingIndex].events;

    // Longer messages and events past capacity are dropped instead of grown into.
    if (numBytes < 1 || numBytes > 3 || (int) events.size() >= capacity)
        return false;

    MidiRecEvent event { tick, { 0, 0, 0 }, (juce::uint8) numBytes };
    std::copy (data, data + numBytes, event.bytes);
    events.push_back (event);
    return true;
}

bool MidiRecTakeExchange::tryHandOver() noexcept
{
    auto current = state.load (std::memory_order_acquire);

    for (;;)
    {
        // Any reader blocks the swap, even one holding a discarded take, so the buffer it copies
        // is never cleared under it.
        if (current >= readerUnit)
            return false;

        const auto published = (juce::uint32) recordingIndex | finishedValidBit;

        if (state.compare_exchange_weak (current, published, std::memory_order_acq_rel))
            break;
    }

    // The old finished slot becomes the recording slot. With the starting state 1 and
    // recordingIndex 0, the word becomes 2 and recording moves to take 1.
    recordingIndex = (int) (current & finishedIndexBit);
    auto& recycled = takes[(size_t) recordingIndex];
    recycled.events.clear();
    recycled.started = false;
    return true;
}

// Leaves the index and reader count, so hand-overs still wait for current readers.
void MidiRecTakeExchange::discardFinished() noexcept { state.fetch_and (~finishedValidBit, std::memory_order_acq_rel); }

const MidiRecEvent* MidiRecTakeExchange::getRecordingStorage() const noexcept
{
    return takes[(size_t) recordingIndex].events.data();
}

MidiRecTakeExchange::ScopedReader::ScopedReader (const MidiRecTakeExchange& owner)
    : exchange (owner)
{
    auto current = exchange.state.load (std::memory_order_acquire);

    // If the valid bit clears during a retry, the loop ends with takeIndex -1 and no count added.
    while ((current & finishedValidBit) != 0)
    {
        if (exchange.state.compare_exchange_weak (current, current + readerUnit, std::memory_order_acq_rel))
        {
            takeIndex = (int) (current & finishedIndexBit);
            break;
        }
    }
}

MidiRecTakeExchange::ScopedReader::~ScopedReader()
{
    if (takeIndex >= 0)
        exchange.state.fetch_sub (readerUnit, std::memory_order_release);
}

juce::MidiMessageSequence MidiRecTakeExchange::ScopedReader::getTake() const
{
    juce::MidiMessageSequence sequence;

    if (takeIndex < 0)
        return sequence;

    const auto& take = exchange.takes[(size_t) takeIndex];
    sequence.addEvent (juce::MidiMessage::tempoMetaEvent (take.microsecondsPerQuarterNote), 0.0);

    // Events may arrive slightly out of time order after a re-phase; adding sorts them, an
    // event at the same tick as earlier ones going after them.
    for (const auto& event : take.events)
        sequence.addEvent (juce::MidiMessage (event.bytes, (int) event.numBytes, event.tick));

    return sequence;
}
