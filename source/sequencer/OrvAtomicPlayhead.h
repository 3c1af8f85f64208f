#pragma once

#include <atomic>

/** The chainer's playing step (0..63, -1 none) as the audio thread last stored it.

    The audio thread only stores a number: no lock, no allocation, no listener call. The
    message thread reads it and passes it on to the value that the editor observes.
*/
class OrvAtomicPlayhead
{
public:
    static_assert (std::atomic<int>::is_always_lock_free, "the audio thread must never wait on the playhead");

    explicit OrvAtomicPlayhead (int initialValue = -1) noexcept
        : value (initialValue)
    {
    }

    void set (int newValue) noexcept { value.store (newValue, std::memory_order_relaxed); }
    int get() const noexcept { return value.load (std::memory_order_relaxed); }

private:
    std::atomic<int> value;
};
