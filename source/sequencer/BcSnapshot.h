#pragma once

#include "params/ParamLayout.h"
#include "sequencer/RelaxedAtomic.h"

#include <array>
#include <cstddef>

/** One stored pattern of the block chainer, in the units of the chainer's parameters.

    Every field is a single word that writers store and the audio thread loads as a
    relaxed atomic; assigning a whole record copies it field by field.
*/
struct BcSnapshot
{
    static constexpr int numSteps = ParamLayout::chainerSteps;

    static constexpr int maxSeqDir = 5;
    static constexpr int maxSeqSize = 63;
    static constexpr int maxSeqSpd = 6;
    static constexpr int maxStpBlk = 10;
    static constexpr int maxStpSnap = 8;

    using StepRow = std::array<RelaxedAtomic<int>, numSteps>;

    BcSnapshot() noexcept
    {
        // Blocks 1 to 4 repeat, each in its own current snapshot.
        for (std::size_t k = 0; k < (std::size_t) numSteps; ++k)
        {
            stpBlk[k] = (int) (k % 4);
            stpSnap[k] = 0;
        }
    }

    RelaxedAtomic<int> seqDir { 0 };
    RelaxedAtomic<int> seqSize { 7 };
    RelaxedAtomic<int> seqSpd { 0 };

    StepRow stpBlk;
    StepRow stpSnap;
};
