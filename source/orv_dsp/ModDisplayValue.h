#pragma once

#include <array>
#include <atomic>

// One display value of a modulator slot as its kind posts it on the audio thread: a stored number,
// no lock, no allocation, no listener call. The processor's poll hands changes on to the value the
// modulator page observes, on the message thread.
class ModDisplayValue
{
public:
    static_assert (std::atomic<double>::is_always_lock_free, "the audio thread must never wait on a display value");

    ModDisplayValue& operator= (double newValue) noexcept
    {
        setValue (newValue);
        return *this;
    }

    void setValue (double newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    double get() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<double> value { 0.0 };
};

// A slot's pair: [0] the output of the LFO, probability LFO or sample and hold; [1] the envelope's
// phase or the step LFO's played step.
using ModDisplayPair = std::array<ModDisplayValue, 2>;
