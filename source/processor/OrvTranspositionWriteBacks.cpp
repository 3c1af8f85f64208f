#include "processor/OrvTranspositionWriteBacks.h"

juce::uint64 OrvTranspositionWriteBacks::bitOf (int transposition) noexcept
{
    return juce::isPositiveAndBelow (transposition, halfBits) ? juce::uint64 { 1 } << transposition : 0;
}

void OrvTranspositionWriteBacks::beginWriting (int transposition) noexcept { writing = bitOf (transposition); }

void OrvTranspositionWriteBacks::endWriting() noexcept
{
    // Counted from the end of the write, so that a host block begun during it takes nothing of its time.
    lately.fetch_or (writing.load());
    writing = 0;
}

bool OrvTranspositionWriteBacks::isWrittenBack (int transposition) const noexcept
{
    const auto word = lately.load();
    return ((writing.load() | word | word >> halfBits) & bitOf (transposition)) != 0;
}

void OrvTranspositionWriteBacks::blockStarts() noexcept
{
    auto word = lately.load();
    while (! lately.compare_exchange_weak (word, word << halfBits))
        continue;
}
