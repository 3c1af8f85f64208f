#pragma once

#include "params/ParamLayout.h"
#include "sequencer/RelaxedAtomic.h"

#include <array>
#include <cstddef>

/** One stored pattern of a sequencer block, in the units of the block's parameters.

    Every field is a single word that writers store and the audio thread loads as a
    relaxed atomic; assigning a whole record copies it field by field.
*/
struct BlkSnapshot
{
    static constexpr int numSteps = ParamLayout::stepsPerBlock;

    static constexpr int maxDirection = 3;
    static constexpr int maxSize = 7;
    static constexpr int maxDivide = 3;
    static constexpr int maxPitch = 11;
    static constexpr int maxOctave = 4;

    template <typename Type>
    using StepRow = std::array<RelaxedAtomic<Type>, numSteps>;

    BlkSnapshot() noexcept
    {
        for (std::size_t s = 0; s < (std::size_t) numSteps; ++s)
        {
            pitch[s] = 0;
            onOff[s] = true;
            tie[s] = false;
            octave[s] = 2;
            velocity[s] = 0.945f;
            gate[s] = 0.5f;
            probability[s] = 1.0f;
            shift[s] = 0.5f;
        }
    }

    RelaxedAtomic<int> direction { 0 };
    RelaxedAtomic<int> size { 3 };
    RelaxedAtomic<int> divide { 0 };

    StepRow<int> pitch;
    StepRow<bool> onOff;
    StepRow<bool> tie;
    StepRow<int> octave;
    StepRow<float> velocity;
    StepRow<float> gate;
    StepRow<float> probability;
    StepRow<float> shift;
};
