#pragma once

#include <juce_core/juce_core.h>

#include <atomic>

// The transpositions that the message thread writes back to their parameter, so that the processor tells their
// changes from the host's and the user's. A host may hand a written value back with a later block (JUCE's VST3
// host takes what the plug-in announced as its next block starts), after a newer key is in force; stored, it would
// take the transposition back to the older key. A value counts as written back while it is written, and after
// that until the host has begun a second block: a host that hands values back has had a whole block to do so.
// Lock-free and allocation-free on every thread.
class OrvTranspositionWriteBacks
{
public:
    // Message thread, around its write of the parameter.
    void beginWriting (int transposition) noexcept;
    void endWriting() noexcept;

    // Any thread, as the parameter changes: whether the value is one written back, now or lately.
    bool isWrittenBack (int transposition) const noexcept;

    // Audio thread, as each host block starts, after the host has handed over the block's parameter changes.
    void blockStarts() noexcept;

private:
    static constexpr int halfBits = 32;
    static juce::uint64 bitOf (int transposition) noexcept;

    std::atomic<juce::uint64> writing { 0 };

    // The values written back since the last block started in the low half, those written back before it in
    // the high half: one word, so that a reader on another thread never misses a value moving between the halves.
    std::atomic<juce::uint64> lately { 0 };
    static_assert (std::atomic<juce::uint64>::is_always_lock_free);
};
