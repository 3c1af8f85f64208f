#pragma once

#include "orv_dsp/ModDisplayValue.h"

#include <juce_core/juce_core.h>

// Posts a kind's output to display value 0 once per display period of rendered audio: the sample at
// which the period ran out, lowered by at most 0.00001 so that every post differs from the last and
// the page's listeners always hear of it. Audio thread.
class ModDisplayCountdown
{
public:
    explicit ModDisplayCountdown (double periodInMs) noexcept
        : periodMs (periodInMs)
    {
    }

    void prepare (double sampleRate) noexcept { period = (int) (sampleRate * 0.001 * periodMs); }

    void countDown (ModDisplayPair& display, const float* output, int numSamples) noexcept
    {
        const auto k = postAt (numSamples);
        countDown (display, k >= 0 ? output[k] : 0.0f, numSamples);
    }

    // The same for a kind that worked out only the output at the sample postAt gave.
    void countDown (ModDisplayPair& display, float outputAtPost, int numSamples) noexcept
    {
        const auto posts = postsWithin (numSamples);
        countdown -= numSamples;

        if (! posts)
            return;

        display[0] = (double) outputAtPost - (double) lowering.nextFloat() * 0.00001;
        countdown = period;
    }

    // Whether the next countDown over numSamples posts, and so reads the output.
    bool postsWithin (int numSamples) const noexcept { return numSamples > 0 && countdown - numSamples <= 0; }

    // The sample whose output the next countDown over numSamples posts; -1 when it posts none.
    int postAt (int numSamples) const noexcept
    {
        return postsWithin (numSamples) ? juce::jlimit (0, numSamples - 1, countdown) : -1;
    }

    int getPeriod() const noexcept { return period; }

private:
    double periodMs;
    int period = 1000;
    int countdown = 0;

    // Apart from the kind's own draws, so that a seeded kind draws the same at every block size.
    juce::Random lowering;
};
